# Traffic light
# wt waits, so the
# lights change
# in turn
new
cc 5
bc 180 210 240
# Pole
pc 110 110 110
pw 16
sa 425 530
pd
gty 600
# Box
pc 20 20 20
pw 4
sa 355 70
gtx 495
gty 520
gtx 355
gty 70
# Three lamps
sa 425 155
ci 55
sa 425 295
ci 55
sa 425 435
ci 55
pu
# Box grey,
# lamps off
pc 60 60 60
fl 400 90
pc 90 80 80
fl 425 155
fl 425 295
fl 425 435
# Three times;
# wt 20 waits
# 2 seconds
rp 3
  # Red
  pc 255 0 0
  fl 425 155
  wt 20
  # Red and yellow
  pc 255 200 0
  fl 425 295
  wt 10
  # Green
  pc 90 80 80
  fl 425 155
  fl 425 295
  pc 0 220 0
  fl 425 435
  wt 20
  # Yellow
  pc 90 80 80
  fl 425 435
  pc 255 200 0
  fl 425 295
  wt 10
  # Yellow off
  pc 90 80 80
  fl 425 295
  ---
# Red at the end
pc 255 0 0
fl 425 155