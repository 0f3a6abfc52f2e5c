# Advertising service sources.
