# The store of saved solutions is written at quit into the player's folder.
test -f "$XDG_DATA_HOME/Quillomat/data/solution_manager.xml"
