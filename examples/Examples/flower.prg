# Flower
# with procedures
new
cc 5
bc 200 230 255
# Stem
pc 30 130 30
pw 6
sa 425 590
pd
gt 425 383
pu
# Two leaves
pw 3
sa 425 470
di 30
pr leaf
di 270
pr leaf
pc 80 190 60
fl 460 450
fl 390 450
# Ten petals, turn
# 36 degrees each
pc 200 0 120
sa 425 260
di 0
rp 10
  pr petal
  tr 36
  ---
# Fill them:
# pink and purple
pc 255 120 200
fl 462 195
fl 498 276
fl 433 335
fl 356 291
fl 375 204
pc 180 90 230
fl 494 229
fl 475 316
fl 388 325
fl 352 244
fl 417 185
# Middle: ci with
# no number makes
# a thick dot
pc 255 200 0
pw 60
pd
ci
pu

# Petal: two arcs
# of 60 degrees
+ petal
pd
br 150 60
tr 120
br 150 60
tr 120
pu
+++
# Leaf: a small
# petal
+ leaf
pd
br 80 60
tr 120
br 80 60
tr 120
pu
+++