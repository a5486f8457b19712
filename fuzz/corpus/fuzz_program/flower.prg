# Blume aus Kreisen
bt 1
vz 0
sa 425 300
we
wf 255 0 128
wb 2
wh 12
kr 60
dr 30
---
wf 0 200 0
fl 425 300
