# Stained glass
# Many areas, each
# filled with fl
new
cc 5
rt 1
bc 250 250 245
# Lead lines: thick
# and black
pc 20 20 20
pw 5
pd
# Three circles
sa 425 300
ci 270
sa 425 300
ci 170
sa 425 300
ci 70
# 8 long spokes,
# variable 1 is
# the direction
va 1 0
rp 8
  pu
  sa 425 300
  di v_1
  fw 70
  pd
  fw 200
  vr 1 45
  ---
# 8 short spokes
va 1 23
rp 8
  pu
  sa 425 300
  di v_1
  fw 170
  pd
  fw 100
  vr 1 45
  ---
pu
# Middle
pc 255 200 0
fl 425 300
# Middle ring
pc 40 170 70
pc 40 170 70
fl 471 189
fl 536 346
fl 379 411
fl 314 254
pc 100 200 250
fl 536 254
fl 471 411
fl 314 346
fl 379 189
# Outer ring
pc 220 30 40
fl 468 84
fl 641 343
fl 382 516
fl 209 257
pc 30 60 200
fl 547 117
fl 641 257
fl 608 422
fl 468 516
fl 303 483
fl 209 343
fl 242 178
fl 382 84
pc 150 50 180
fl 608 178
fl 547 483
fl 242 422
fl 303 117
# Wall
pc 90 80 70
fl 5 5