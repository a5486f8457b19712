bt 1
vz 1
sa 400 300
we
wb 5
ds -1
br 50 90
bl 30 180
ds 1
kr 80 40 0 90
kr 50 50 -90 0
ri 45
fa 100 100
fax 700
fay 500
sux 10
suy -10
su 5 5
