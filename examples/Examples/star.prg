# Stars
new
cc 5
bc 15 20 60
# Big star:
# 5 lines, after
# each one turn
# right by 144
pc 255 200 0
pw 4
sa 275 250
di 90
pd
rp 5
  fw 300
  tr 144
  ---
pu
# Middle and points
# get colour
pc 255 120 0
fl 425 300
pc 255 230 80
fl 320 265
fl 530 265
fl 360 388
fl 425 188
fl 490 388
# Small stars:
# each one a call
# of the procedure
pc 255 255 255
pw 2
sa 80 70
pr star
sa 230 130
pr star
sa 120 300
pr star
sa 60 480
pr star
sa 250 520
pr star
sa 640 90
pr star
sa 760 200
pr star
sa 700 400
pr star
sa 780 530
pr star
sa 500 540
pr star
sa 420 60
pr star

# Small star
# sides of 24
+ star
di 90
pd
rp 5
fw 24
tr 144
---
pu
+++