# A star in English keywords
cc 2
rt 1
gt 200 200
pd
pw 3
pc 0 0 255
rp 5
fw 150
tr 144
---
pu
go 100 50
pd
ci 40 20
bc 255 255 255
ep
