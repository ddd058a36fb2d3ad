# Items of the model, one line per object, ordered by code.
# Opens in a spreadsheet: fields separated by ";", one line of column names.
$(sort:Tag:code)Code;Material;Count;Length;Layer
$(attribute:Tag:code);$(attribute:Tag:material);$(attribute:Tag:count);$(attribute:Tag:length);$(attribute:rhino:layer)
$(end-repeat)End of items;;;;
