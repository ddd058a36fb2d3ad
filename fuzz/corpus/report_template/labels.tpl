# Labels of the model as text, the most pieces first.
# The group and the summary directives are read and write nothing.
$(extension=txt)$(group:Tag:material)$(count)Labels of the model
$(filter:population:Global)$(compute:Mark=Tag:label)$(sort-:Tag:count)$(repeat)- $(attribute:Mark): $(attribute:Tag:code), $(attribute:Tag:count'%3d') pieces
$(end-filter)$(end-repeat)$(common:Tag:material)End of labels
