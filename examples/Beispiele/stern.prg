# Sterne
neu
bt 5
hf 15 20 60
# großer Stern:
# 5 Linien, nach
# jeder 144 Grad
# nach rechts
wf 255 200 0
wb 4
sa 275 250
ri 90
we
wh 5
  vw 300
  dr 144
  ---
wa
# Mitte und Zacken
# ausmalen
wf 255 120 0
fl 425 300
wf 255 230 80
fl 320 265
fl 530 265
fl 360 388
fl 425 188
fl 490 388
# kleine Sterne:
# jeder ein Aufruf
# der Prozedur
wf 255 255 255
wb 2
sa 80 70
pr stern
sa 230 130
pr stern
sa 120 300
pr stern
sa 60 480
pr stern
sa 250 520
pr stern
sa 640 90
pr stern
sa 760 200
pr stern
sa 700 400
pr stern
sa 780 530
pr stern
sa 500 540
pr stern
sa 420 60
pr stern

# kleiner Stern
# Seitenlänge 24
+ stern
ri 90
we
wh 5
vw 24
dr 144
---
wa
+++