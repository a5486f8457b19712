sa $64 x64
we
wf $ff 0x80 0
vw 0x10
dr $5a
rw 16
va 100 $ffffffff
vu 100 -2147483648
sa v_100 v_100
