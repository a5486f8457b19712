wh 4
vw 100dr 90
---