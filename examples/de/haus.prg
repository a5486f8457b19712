# Haus: Wände, Dach, Tür, Fenster und eine Sonne
# Probier es aus: ändere die Zahlen hinter wf!
neu
bt 10
hf 150 210 255
# Die Wiese: eine Linie quer über das Blatt, darunter grün gefüllt
wf 40 130 40
sa 0 450
we
fa 850 450
fl 400 550
# Die Wände: ein Rechteck, 200 breit und 150 hoch
wf 90 50 20
sa 325 450
ri 0
wh 2
vw 150
dr 90
vw 200
dr 90
---
# Das Dach: von der linken oberen Ecke über die Spitze nach rechts
sa 325 300
fa 425 200
fa 525 300
# Der Schornstein steht auf dem Dach
sa 480 255
fay 215
fax 500
fay 275
# Die Tür
sa 405 450
fay 390
fax 445
fay 450
# Zwei Fenster, jedes ein Quadrat mit 40 Pixeln Seitenlänge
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
# Jetzt wird ausgemalt: fl füllt die Fläche um einen Punkt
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
# Die Sonne: ein gefüllter Kreis
wa
sa 720 110
wf 255 220 0
we
kr 45
fl 720 110
wa