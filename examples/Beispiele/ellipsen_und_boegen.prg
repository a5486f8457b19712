# Ellipsen
# und Bögen
neu
bt 5
hf 215 235 255
# Regenbogen:
# 6 Kreisbögen
# von 270 (links)
# bis 90 (rechts),
# alle um die Mitte
wb 12
we
wf 230 30 30
sa 250 470
kr 200 270 90
wf 250 140 0
sa 250 470
kr 188 270 90
wf 250 230 0
sa 250 470
kr 176 270 90
wf 40 180 40
sa 250 470
kr 164 270 90
wf 30 90 230
sa 250 470
kr 152 270 90
wf 130 40 180
sa 250 470
kr 140 270 90
# Hügel: halbe
# Ellipse, gefüllt
wb 3
wf 40 140 40
sa 250 470
kr 130 80 270 90
fax 120
fl 250 440
# Atom: Ellipsen,
# Kreis und Punkt
wf 60 60 160
sa 650 230
kr 150 45
sa 650 230
kr 45 150
wf 0 150 150
sa 650 230
kr 90
wf 220 40 40
wb 30
sa 650 230
kr
# Wellen: Bögen
# nach rechts und
# nach links
wf 20 60 200
wb 3
sa 0 530
ri 0
wh 8
  br 25 180
  bl 25 180
  ---
br 25 180
wf 70 130 230
fl 425 580
wa