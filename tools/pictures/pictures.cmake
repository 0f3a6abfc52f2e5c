# Solution pictures and game pictures.
