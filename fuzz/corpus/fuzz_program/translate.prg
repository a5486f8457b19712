vw 10
eng
fw 10
deu
gb
kb
autor
