# Flower: a procedure draws one petal, a loop calls it ten times
new
cc 5
bc 200 230 255
# The stem
pc 30 130 30
pw 6
sa 425 590
pd
gt 425 383
pu
# Two leaves on the stem, drawn by the procedure leaf
pw 3
sa 425 470
di 30
pr leaf
di 270
pr leaf
pc 80 190 60
fl 460 450
fl 390 450
# Ten petals: turn 36 degrees further after each petal
pc 200 0 120
sa 425 260
di 0
rp 10
pr petal
tr 36
---
# Fill the petals pink and purple by turns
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
# The middle: ci without a number makes a dot as thick as the tool
pc 255 200 0
pw 60
pd
ci
pu

# One petal: two arcs of 60 degrees each; afterwards the tool faces the same way as before
+ petal
pd
br 150 60
tr 120
br 150 60
tr 120
pu
+++
# A leaf: like a petal, only smaller
+ leaf
pd
br 80 60
tr 120
br 80 60
tr 120
pu
+++