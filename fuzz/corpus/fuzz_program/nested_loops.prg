bt 1
vz 0
we
wh 3
wh 4
vw 20
dr 90
---
sa 0 v_1
vu 1 30
---
