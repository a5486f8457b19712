# Spiral: variables keep numbers that change in every round
new
cc 1
rt 1
bc 0 0 0
sa 425 300
di 0
# v_1 is the length of the next line
va 1 2
# v_2 and v_3 are the red and the green part of the colour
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