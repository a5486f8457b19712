profi kwz
{ Profi-Modus
sa 10 10
we
fa 840 590
profi
neu s
lb
