% F = vorl_read_obj_faces(path): the faces of an OBJ file, 1-based, one row
% each (only "f a b c" lines, with optional /texture/normal parts).
function F = vorl_read_obj_faces(path)
  F = zeros(0, 3);
  fid = fopen(path, 'r');
  if fid < 0, F = []; return; end
  while true
    line = fgetl(fid);
    if ~ischar(line), break; end
    if strncmp(line, 'f ', 2)
      parts = strsplit(strtrim(line(3:end)));
      row = cellfun(@(s) sscanf(s, '%d', 1), parts);
      F(end+1, :) = row(:)';
    end
  end
  fclose(fid);
end
