# The connection circles of the selected piping elements, one line per element: its kind and,
# for each circle, its centre and the direction out of the element.
$(extension=txt)$(filter:population:Pipe)$(repeat)pipe $(attribute:tubewright:circle_orientations)
$(filter:population:Elbow)$(repeat)elbow $(attribute:tubewright:circle_orientations)
$(filter:population:Component)$(repeat)component $(attribute:tubewright:circle_orientations)
$(end-filter)
