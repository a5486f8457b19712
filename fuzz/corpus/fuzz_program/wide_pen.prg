bt 1
we
wb 850
vz 1
wh 3
br 0 0
---
wb 40
kr 100
