wt 3
vw 10
unbekannt
wb
wf 300 0 0
va 0 1
# v_1 kommentar
wt 0
vw v_7
+++
vw 5
