' The control from a script host: created by its ProgID, programmed through late
' binding, its errors caught by number. Run by `cscript //nologo tarvik_client.vbs dmy|mdy`
' (the user's date order, which the caller set); exits 0 when every check holds, 1 otherwise,
' printing each failure.
'
' Only writes that the control takes quietly are made: a refused value would show a
' message box, and a script host has no one to answer it. Wine's script host ends
' silently, with exit code 0, at an error it was not told to resume after: the caller
' looks for the PASS line.
Option Explicit

Dim failures
failures = 0

Sub Expect(condition, what)
    If Not condition Then
        WScript.Echo "FAIL: " & what
        failures = failures + 1
    End If
End Sub

Sub ExpectEqual(actual, wanted, what)
    Expect actual = wanted, what & ": got " & CStr(actual) & ", want " & CStr(wanted)
End Sub

' The error a statement left, cleared for the next one.
Function TakeError()
    TakeError = Err.Number
    Err.Clear
End Function

Dim t
Set t = CreateObject("Tarvikon.Tarvik")

' Day-month-year, two digits for day and month, four for the year.
t.Formato = 0
t.DigitosDiaMes = 2
t.DigitosAño = 4
ExpectEqual t.Formato, 0, "Formato"
ExpectEqual t.DigitosAño, 4, "DigitosAño"

t.Text = "25/12/1998"
ExpectEqual t.Text, "25/12/1998", "Text"
ExpectEqual t, "25/12/1998", "the default member"
ExpectEqual t.Dia, 25, "Dia"
ExpectEqual t.Mes, 12, "Mes"
ExpectEqual t.Año, 1998, "Año"
ExpectEqual TypeName(t.Dia), "Integer", "Dia's type"
ExpectEqual t.SQL, "#12/25/1998#", "SQL"
ExpectEqual t.Crystal, " Date(1998,12,25) ", "Crystal"
ExpectEqual TypeName(t.DText), "Date", "DText's type"
ExpectEqual t.DText, DateSerial(1998, 12, 25), "DText"

' The parts one by one. A script passes a variable as a reference to a variant; the
' by-reference writes take it and leave it as it was.
Dim dayValue
dayValue = 3
t.Dia = dayValue
ExpectEqual dayValue, 3, "the variable passed to Dia"
t.Mes = 11
t.Año = 2001
ExpectEqual t.Text, "03/11/2001", "Text after the parts"

' The separator shows on screen only; the composed forms keep "/".
t.Separador = "-"
ExpectEqual t.Separador, "-", "Separador"
ExpectEqual t.Text, "03/11/2001", "Text with another separator"

' Month first, and the two-digit year.
t.Formato = 1
ExpectEqual t.Formato, 1, "Formato after the write"
ExpectEqual t.Text, "11/03/2001", "Text month first"
t.DigitosAño = 2
ExpectEqual t.DigitosAño, 2, "DigitosAño after the write"
ExpectEqual t.Text, "11/03/01", "Text with two-digit year"
ExpectEqual t.SQL, "#11/3/1#", "SQL with two-digit year"

' The user's date order, as the caller set it: "dmy" or "mdy". The server reads texts by it.
Dim order
order = "dmy"
If WScript.Arguments.Count > 0 Then order = WScript.Arguments(0)
ExpectEqual order = "dmy" Or order = "mdy", True, "the date order argument " & order

' Reset puts today's date in: the shipped server reads the clock, as this script host does.
' Today is read before and after, so that a run across midnight agrees with one of them.
Dim before, after, today
t.DigitosAño = 4
before = Date
t.Reset
after = Date
today = before
If t.Dia <> Day(before) Then today = after
ExpectEqual t.Año, Year(today), "Año after Reset"
ExpectEqual t.Mes, Month(today), "Mes after Reset"
ExpectEqual t.Dia, Day(today), "Dia after Reset"
' Month first on screen: DText reads the composed text by the user's order, so under a
' day-first order a day of 12 or less comes back with day and month exchanged.
Dim readBack
readBack = today
If order = "dmy" And Day(today) <= 12 Then readBack = DateSerial(Year(today), Day(today), Month(today))
ExpectEqual t.DText, readBack, "DText after Reset, month first, " & order

' A text written is read by the user's order, whatever Formato shows; DText gives the
' written date back only when Formato shows the parts in that order.
Dim wantDay, wantMonth, fmt
wantDay = 5
wantMonth = 4
If order = "mdy" Then
    wantDay = 4
    wantMonth = 5
End If
For fmt = 0 To 1
    t.Formato = fmt
    t.Text = "5/4/1998"
    ExpectEqual t.Dia, wantDay, "Dia of ""5/4/1998"", Formato " & fmt & ", " & order
    ExpectEqual t.Mes, wantMonth, "Mes of ""5/4/1998"", Formato " & fmt & ", " & order
    If (fmt = 0) = (order = "dmy") Then
        ExpectEqual t.DText, DateSerial(1998, wantMonth, wantDay), "DText, Formato " & fmt & ", " & order
    Else
        ExpectEqual t.DText, DateSerial(1998, wantDay, wantMonth), "DText exchanged, Formato " & fmt & ", " & order
    End If
Next
' A day above 12 can only be a day: read the other way round, whatever the order.
t.Formato = 0
t.Text = "25/12/1998"
ExpectEqual t.DText, DateSerial(1998, 12, 25), "DText of a day above 12, " & order

' Colours: the first ones read as the Longs a script writes for them, any colour is
' written, a system colour's negative Long included, and what is read computes.
ExpectEqual t.ForeColor, &H80000008, "ForeColor at first"
ExpectEqual t.BackColor, &HFFFFFF, "BackColor at first"
ExpectEqual TypeName(t.ForeColor), "Long", "ForeColor's type"
ExpectEqual t.ForeColor + 0, -2147483640, "ForeColor in a sum"
Dim colour
For Each colour In Array(0, &HFF, &HC0C0C0, &HFFFFFF, &H80000000, &H80000005, &H80000008, &H8000000F, &H80000018)
    t.ForeColor = colour
    ExpectEqual t.ForeColor, colour, "ForeColor " & Hex(colour)
    t.BackColor = colour
    ExpectEqual t.BackColor + 0, colour, "BackColor " & Hex(colour)
    ExpectEqual t.BackColor And &HFFFFFF, colour And &HFFFFFF, "BackColor's low bits " & Hex(colour)
Next
t.ForeColor = &H80000008
t.BackColor = &HFFFFFF

' Errors, by number.
On Error Resume Next
Dim unused
unused = t.NoSuchMember
ExpectEqual TakeError(), 438, "an unknown member"
t.NoSuchMethod 1
ExpectEqual TakeError(), 438, "an unknown method"
t.Dia = "abc"
ExpectEqual TakeError(), 13, "a text that is no number for Dia"
Set t.Font = Nothing
ExpectEqual TakeError(), 13, "no font"
t.Año = 70000
ExpectEqual TakeError(), 6, "a year beyond a 16-bit integer"
t.Dia = 40000
ExpectEqual TakeError(), 6, "a day beyond a 16-bit integer"
ExpectEqual t.Text, t.Text, "Text after the errors"
ExpectEqual TakeError(), 0, "reading after the errors"
On Error GoTo 0

If failures = 0 Then
    WScript.Echo "PASS: the script client"
    WScript.Quit 0
End If
WScript.Echo "FAIL: " & failures & " failure(s)"
WScript.Quit 1
