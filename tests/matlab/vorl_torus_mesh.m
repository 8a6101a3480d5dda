% [V, F] = vorl_torus_mesh(nu, nv): closed torus (radii 1 and 0.4) around
% the z axis, 2*nu*nv outward-facing triangles with 1-based indices.
function [V, F] = vorl_torus_mesh(nu, nv)
  [iu, iv] = ndgrid(0:nu-1, 0:nv-1);
  u = 2*pi*iu(:)/nu;
  v = 2*pi*iv(:)/nv;
  V = [(1 + 0.4*cos(v)).*cos(u), (1 + 0.4*cos(v)).*sin(u), 0.4*sin(v)];
  id = @(a, b) mod(a, nu) + nu*mod(b, nv) + 1;
  F = zeros(2*nu*nv, 3);
  r = 0;
  for b = 0:nv-1
    for a = 0:nu-1
      F(r+1, :) = [id(a, b), id(a+1, b), id(a+1, b+1)];
      F(r+2, :) = [id(a, b), id(a+1, b+1), id(a, b+1)];
      r = r + 2;
    end
  end
end
