# Quadrate mit einer Prozedur
bt 5
va 1 20
wh 5
pr quadrat
vu 1 15
---

+ quadrat
we
wh 4
vw v_1
dr 90
---
wa
+++
