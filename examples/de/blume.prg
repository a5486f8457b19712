# Blume: eine Prozedur zeichnet ein Blütenblatt, eine Schleife ruft sie zehnmal auf
neu
bt 5
hf 200 230 255
# Der Stiel
wf 30 130 30
wb 6
sa 425 590
we
fa 425 383
wa
# Zwei Blätter am Stiel, gezeichnet von der Prozedur laubblatt
wb 3
sa 425 470
ri 30
pr laubblatt
ri 270
pr laubblatt
wf 80 190 60
fl 460 450
fl 390 450
# Zehn Blütenblätter: nach jedem Blatt 36 Grad weiter drehen
wf 200 0 120
sa 425 260
ri 0
wh 10
pr bluetenblatt
dr 36
---
# Die Blütenblätter abwechselnd rosa und lila ausmalen
wf 255 120 200
fl 462 195
fl 498 276
fl 433 335
fl 356 291
fl 375 204
wf 180 90 230
fl 494 229
fl 475 316
fl 388 325
fl 352 244
fl 417 185
# Die Mitte: kr ohne Zahl macht einen Punkt so dick wie das Werkzeug
wf 255 200 0
wb 60
we
kr
wa

# Ein Blütenblatt: zwei Bögen von je 60 Grad, danach schaut das Werkzeug wie vorher
+ bluetenblatt
we
br 150 60
dr 120
br 150 60
dr 120
wa
+++
# Ein Laubblatt: wie ein Blütenblatt, nur kleiner
+ laubblatt
we
br 80 60
dr 120
br 80 60
dr 120
wa
+++