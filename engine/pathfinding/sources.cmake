target_sources(eng PRIVATE
  pathfinding/GridGraph.cpp
  pathfinding/Pathfinding.cpp
)
