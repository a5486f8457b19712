# Buntglasfenster
# viele Flächen,
# jede mit fl gefüllt
neu
bt 5
vz 1
hf 250 250 245
# Bleistege: dick
# und schwarz
wf 20 20 20
wb 5
we
# drei Kreise
sa 425 300
kr 270
sa 425 300
kr 170
sa 425 300
kr 70
# 8 lange Speichen,
# Variable 1 ist
# die Richtung
va 1 0
wh 8
  wa
  sa 425 300
  ri v_1
  vw 70
  we
  vw 200
  vu 1 45
  ---
# 8 kurze Speichen
va 1 23
wh 8
  wa
  sa 425 300
  ri v_1
  vw 170
  we
  vw 100
  vu 1 45
  ---
wa
# Mitte
wf 255 200 0
fl 425 300
# mittlerer Ring
wf 40 170 70
wf 40 170 70
fl 471 189
fl 536 346
fl 379 411
fl 314 254
wf 100 200 250
fl 536 254
fl 471 411
fl 314 346
fl 379 189
# äußerer Ring
wf 220 30 40
fl 468 84
fl 641 343
fl 382 516
fl 209 257
wf 30 60 200
fl 547 117
fl 641 257
fl 608 422
fl 468 516
fl 303 483
fl 209 343
fl 242 178
fl 382 84
wf 150 50 180
fl 608 178
fl 547 483
fl 242 422
fl 303 117
# Wand
wf 90 80 70
fl 5 5