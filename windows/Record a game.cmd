@echo off
rem Plays one game of Vantorel and records it into the recordings folder beside this
rem file, to send with a report of what happened in it. Nothing is sent anywhere.
title Vantorel, recording
cd /d "%~dp0game"
if not exist "%~dp0recordings" mkdir "%~dp0recordings"
vantorel-replay.exe record "%~dp0recordings"
echo.
echo Press a key to close this window.
pause > nul
