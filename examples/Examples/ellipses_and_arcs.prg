# Ellipses
# and arcs
new
cc 5
bc 215 235 255
# Rainbow: six arcs
# from 270 (left)
# to 90 (right),
# each around
# the same centre
pw 12
pd
pc 230 30 30
sa 250 470
ci 200 270 90
pc 250 140 0
sa 250 470
ci 188 270 90
pc 250 230 0
sa 250 470
ci 176 270 90
pc 40 180 40
sa 250 470
ci 164 270 90
pc 30 90 230
sa 250 470
ci 152 270 90
pc 130 40 180
sa 250 470
ci 140 270 90
# Hill: half an
# ellipse, filled
pw 3
pc 40 140 40
sa 250 470
ci 130 80 270 90
gtx 120
fl 250 440
# Atom: ellipses,
# circle and dot
pc 60 60 160
sa 650 230
ci 150 45
sa 650 230
ci 45 150
pc 0 150 150
sa 650 230
ci 90
pc 220 40 40
pw 30
sa 650 230
ci
# Waves: arcs to
# the right and
# to the left
pc 20 60 200
pw 3
sa 0 530
di 0
rp 8
  br 25 180
  bl 25 180
  ---
br 25 180
pc 70 130 230
fl 425 580
pu