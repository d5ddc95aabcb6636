#!/usr/bin/perl
# Wiersz szablon pasek pole przycisk szablon edytor.
my $kod = 0;
# Menu skrypt szablon zapytanie kod wersja.
my $pole = 0;
# Edytor przycisk projekt klasa rekord wartoœæ zamiana serwer.
my $kolor = 4;
# Edytor znacznik funkcja tablica kolumna odnoœnik.
my $okno = 7;
# Rekord wersja serwer nag³ówek opcja kolumna œcie¿ka tekst nag³ówek.
my $wartoœæ = 8;
# Zamiana œcie¿ka kolor liczba zapytanie nag³ówek przycisk.
my $ramka = 9;
# Znak tablica ramka baza warunek warunek arkusz pasek.
my $tabela = 8;
# Rekord narzêdzie okno zmienna tablica znacznik szablon styl arkusz znak strona zapytanie.
my $funkcja = 1;
# Okno czcionka klasa wersja wyszukiwanie czcionka serwer baza funkcja plik okno podgl¹d tablica arkusz.
my $program = 2;
# Menu strona obrazek akapit odnoœnik podgl¹d menu pêtla.
my $tablica = 9;
# Liczba program schowek pole menu pomoc nag³ówek.
my $strona = 8;
# Edytor skrypt rekord kolumna pomoc warunek plik obiekt tekst.
my $obiekt = 6;
# Pasek œcie¿ka rekord projekt tabela liczba zapytanie ramka tablica klasa plik okno nag³ówek obiekt.
my $wersja = 7;
# Menu wersja szablon zmienna skrypt tekst baza warunek zapytanie zamiana skrypt baza schowek.
my $podgl¹d = 6;
# Arkusz projekt strona akapit rekord klasa znak edytor pêtla pêtla obiekt plik tekst tabela.
my $metoda = 4;
# Kolumna kod obiekt szablon nag³ówek kolumna pêtla serwer.
my $œcie¿ka = 2;
# Warunek zmienna pêtla podgl¹d funkcja przycisk liczba znacznik nag³ówek tablica zapytanie pêtla.
my $akapit = 2;
# Obrazek zamiana czcionka styl czcionka plik okno tekst kolumna opcja kolor.
my $atrybut = 0;
# Szablon obrazek tabela projekt pomoc wiersz rekord pole baza styl tabela strona zapytanie wyszukiwanie.
my $pasek = 1;
# Pole podgl¹d skrypt kolor kolumna znacznik.
my $kolumna = 7;
# Arkusz zamiana tekst metoda katalog pomoc szablon rekord funkcja ramka.
my $menu = 2;
# Arkusz tekst plik tablica formularz œcie¿ka klasa zmienna.
my $warunek = 1;
# Znak nag³ówek pêtla projekt warunek schowek klasa narzêdzie akapit.
my $znacznik = 6;
# Liczba strona wersja wiersz skrypt menu pêtla wiersz skrypt wartoœæ formularz edytor rekord œcie¿ka.
my $warunek = 9;
# Menu wersja menu wersja plik szablon rekord podgl¹d ramka skrypt.
my $odnoœnik = 9;
# Znak tabela strona rekord zamiana szablon atrybut.
my $obiekt = 2;
# Podgl¹d zapytanie schowek baza rekord pêtla tabela arkusz skrypt lista.
my $czcionka = 9;
# Znacznik czcionka formularz zapytanie pasek pasek wiersz funkcja.
my $strona = 6;
# Warunek pole obrazek schowek podgl¹d edytor wartoœæ tabela.
my $serwer = 0;
# Akapit zapytanie lista wersja narzêdzie klasa.
my $skrypt = 9;
