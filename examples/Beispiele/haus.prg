# Haus
# mit Dach, Tür,
# Fenster, Sonne
neu
bt 10
hf 150 210 255
# Wiese: eine Linie,
# darunter grün
wf 40 130 40
sa 0 450
we
fa 850 450
fl 400 550
# Wände: Rechteck
# 200 breit,
# 150 hoch
wf 90 50 20
sa 325 450
ri 0
wh 2
  vw 150
  dr 90
  vw 200
  dr 90
  ---
# Dach
sa 325 300
fa 425 200
fa 525 300
# Schornstein
sa 480 255
fay 215
fax 500
fay 275
# Tür
sa 405 450
fay 390
fax 445
fay 450
# zwei Fenster
sa 345 330
ri 90
wh 4
  vw 40
  dr 90
  ---
sa 465 330
wh 4
  vw 40
  dr 90
  ---
# Ausmalen: fl füllt
# die Fläche um
# einen Punkt
wf 250 230 190
fl 340 440
wf 200 40 30
fl 425 260
fl 490 250
wf 140 80 40
fl 425 420
wf 255 255 200
fl 365 350
fl 485 350
# Sonne
wa
sa 720 110
wf 255 220 0
we
kr 45
fl 720 110
wa