# Buntglasfenster: viele Flächen, jede mit fl ausgemalt
neu
bt 5
vz 1
hf 250 250 245
# Die Bleistege: schwarz und dick
wf 20 20 20
wb 5
we
# Drei Kreise um dieselbe Mitte
sa 425 300
kr 270
sa 425 300
kr 170
sa 425 300
kr 70
# Acht lange Speichen. Die Variable 1 ist die Richtung, sie wächst jedes Mal um 45 Grad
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
# Acht kurze Speichen im äußeren Ring, dazwischen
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
# Die Mitte
wf 255 200 0
fl 425 300
# Der mittlere Ring: grün und hellblau im Wechsel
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
# Der äußere Ring: rot, blau und lila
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
# Die Wand rund um das Fenster
wf 90 80 70
fl 5 5