# Spirale
# mit Variablen
neu
bt 1
vz 1
hf 0 0 0
sa 425 300
ri 0
# Variable 1: Länge
va 1 2
# Variable 2 und 3:
# Rot und Grün
va 2 255
va 3 0
wb 2
we
wh 100
  wf v_2 v_3 255
  vw v_1
  dr 91
  vu 1 4
  vu 2 -2
  vu 3 2
  ---
wa