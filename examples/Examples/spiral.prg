# Spiral
# with variables
new
cc 1
rt 1
bc 0 0 0
sa 425 300
di 0
# Variable 1: length
va 1 2
# Variables 2 and 3:
# red and green
va 2 255
va 3 0
pw 2
pd
rp 100
  pc v_2 v_3 255
  fw v_1
  tr 91
  vr 1 4
  vr 2 -2
  vr 3 2
  ---
pu