# Haus
sa 300 400
we
wh 4
vw 100
dr 90
---
dl 45
vw 71
dr 90
vw 71
