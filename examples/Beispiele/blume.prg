# Blume
# mit Prozeduren
neu
bt 5
hf 200 230 255
# Stiel
wf 30 130 30
wb 6
sa 425 590
we
fa 425 383
wa
# zwei Laubblätter
wb 3
sa 425 470
ri 30
pr laubblatt
ri 270
pr laubblatt
wf 80 190 60
fl 460 450
fl 390 450
# 10 Blütenblätter,
# je 36 Grad weiter
wf 200 0 120
sa 425 260
ri 0
wh 10
  pr bluetenblatt
  dr 36
  ---
# ausmalen:
# rosa und lila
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
# Mitte: kr ohne
# Zahl macht einen
# dicken Punkt
wf 255 200 0
wb 60
we
kr
wa

# Blütenblatt:
# zwei Bögen
+ bluetenblatt
we
br 150 60
dr 120
br 150 60
dr 120
wa
+++
# Laubblatt:
# ein kleines Blatt
+ laubblatt
we
br 80 60
dr 120
br 80 60
dr 120
wa
+++