# Ampel
# wt wartet, so
# wechseln die
# Lichter
neu
bt 5
hf 180 210 240
# Mast
wf 110 110 110
wb 16
sa 425 530
we
fay 600
# Kasten
wf 20 20 20
wb 4
sa 355 70
fax 495
fay 520
fax 355
fay 70
# drei Lampen
sa 425 155
kr 55
sa 425 295
kr 55
sa 425 435
kr 55
wa
# Kasten grau,
# Lampen aus
wf 60 60 60
fl 400 90
wf 90 80 80
fl 425 155
fl 425 295
fl 425 435
# dreimal;
# wt 20 wartet
# 2 Sekunden
wh 3
  # Rot
  wf 255 0 0
  fl 425 155
  wt 20
  # Rot und Gelb
  wf 255 200 0
  fl 425 295
  wt 10
  # Grün
  wf 90 80 80
  fl 425 155
  fl 425 295
  wf 0 220 0
  fl 425 435
  wt 20
  # Gelb
  wf 90 80 80
  fl 425 435
  wf 255 200 0
  fl 425 295
  wt 10
  # Gelb aus
  wf 90 80 80
  fl 425 295
  ---
# am Ende rot
wf 255 0 0
fl 425 155