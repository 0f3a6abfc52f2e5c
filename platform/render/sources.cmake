# Scene renderer and drawing interface sources.
