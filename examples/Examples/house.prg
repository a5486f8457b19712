# House
# with roof, door,
# windows, sun
new
cc 10
bc 150 210 255
# Meadow: a line,
# green below it
pc 40 130 40
sa 0 450
pd
gt 850 450
fl 400 550
# Walls: a rectangle
# 200 wide,
# 150 high
pc 90 50 20
sa 325 450
di 0
rp 2
  fw 150
  tr 90
  fw 200
  tr 90
  ---
# Roof
sa 325 300
gt 425 200
gt 525 300
# Chimney
sa 480 255
gty 215
gtx 500
gty 275
# Door
sa 405 450
gty 390
gtx 445
gty 450
# Two windows
sa 345 330
di 90
rp 4
  fw 40
  tr 90
  ---
sa 465 330
rp 4
  fw 40
  tr 90
  ---
# Painting: fl fills
# the area around
# a point
pc 250 230 190
fl 340 440
pc 200 40 30
fl 425 260
fl 490 250
pc 140 80 40
fl 425 420
pc 255 255 200
fl 365 350
fl 485 350
# Sun
pu
sa 720 110
pc 255 220 0
pd
ci 45
fl 720 110
pu