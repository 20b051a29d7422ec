// The GeisWeb reader. GeisWeb answers each RPS of a batch with its "Nfse": the note's
// identification (number, verification code, the RPS's number), the RPS's date ("DataEmissao") and
// the note's ("DataLancamento"), both "dd/mm/aaaa", then the RPS's groups as the city took them
// (service and values, provider, taker, the municipality that generates it, the federal taxes) and
// the note's link. The layout carries no ISS amount: it is the base at the note's rate.
#include <string>

#include "foundation/util_strings.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_comum.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_webfisco.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_campos.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

struct TCamposGeisWeb {
  dfe::TLeitor& l;
  std::string Str(const char* tag) const { return rtl::Trim(rtl::VarToStr(l.rCampo(tcStr, tag))); }
  Currency De2(const char* tag) const { return leitura::DecimalDaLeitura(l, tcDe2, tag); }
  double Dbl(const char* tag) const { return leitura::DecimalDaLeitura(l, tcDe4, tag); }
  bool Grupo(const char* tag, int n) const { return !l.rExtrai(n, tag).empty(); }
};

}  // namespace

bool TNFSeR::LerNfseLayoutGeisWeb() {
  dfe::TLeitor& l = Leitor;
  const TCamposGeisWeb c{l};
  l.Grupo = l.Arquivo;
  if (!c.Grupo("Nfse", 1)) return false;
  // The note's date is the city's; a note without one is no note this reader can give.
  rtl::TDateTime data = 0;
  if (!LerDataHoraWebFisco(c.Str("DataLancamento"), "", data)) return false;
  NFSe.DataEmissao = data;
  if (LerDataHoraWebFisco(c.Str("DataEmissao"), "", data)) NFSe.DataEmissaoRps = data;
  NFSe.Link = foundation::SubstituirTextoRapido(c.Str("LinkConsulta"), "&amp;", "&");
  if (c.Grupo("IdentificacaoNfse", 2)) {
    NFSe.Numero = c.Str("NumeroNfse");
    NFSe.CodigoVerificacao = c.Str("CodigoVerificacao");
    NFSe.IdentificacaoRps.Numero = c.Str("NumeroRps");
  }
  if (NFSe.Numero.empty()) return false;

  TDadosServico& s = NFSe.Servico;
  TValores& v = s.Valores;
  if (c.Grupo("Nfse", 1) && c.Grupo("Servico", 2)) {
    s.ItemListaServico = c.Str("CodigoServico");
    s.Discriminacao = c.Str("Discriminacao");
    s.CodigoMunicipio = c.Str("MunicipioPrestacaoServico");
    if (c.Str("TipoLancamento") == "C") {
      NFSe.Cancelada = snSim;
      NFSe.Status = srCancelado;
    }
    if (c.Grupo("Valores", 3)) {
      v.ValorServicos = c.De2("ValorServicos");
      v.BaseCalculo = c.De2("BaseCalculo");
      v.Aliquota = c.Dbl("Aliquota");
    }
  }
  if (c.Grupo("Nfse", 1) && c.Grupo("PrestadorServico", 2) && c.Grupo("IdentificacaoPrestador", 3)) {
    NFSe.PrestadorServico.IdentificacaoPrestador.Cnpj = c.Str("CnpjCpf");
    NFSe.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal = c.Str("InscricaoMunicipal");
    NFSe.Prestador.Cnpj = NFSe.PrestadorServico.IdentificacaoPrestador.Cnpj;
  }
  TDadosTomador& t = NFSe.Tomador;
  if (c.Grupo("Nfse", 1) && c.Grupo("TomadorServico", 2)) {
    t.RazaoSocial = c.Str("RazaoSocial");
    if (c.Grupo("IdentificacaoTomador", 3)) t.IdentificacaoTomador.CpfCnpj = c.Str("CnpjCpf");
    if (c.Grupo("Nfse", 1) && c.Grupo("TomadorServico", 2) && c.Grupo("Endereco", 3)) {
      t.Endereco.Endereco = c.Str("Rua");
      t.Endereco.Numero = c.Str("Numero");
      t.Endereco.Bairro = c.Str("Bairro");
      // GeisWeb's schema types the city as text: a code names its municipality, any other text
      // is the city's name itself.
      t.Endereco.CodigoMunicipio = c.Str("Cidade");
      t.Endereco.xMunicipio = t.Endereco.CodigoMunicipio.find_first_not_of("0123456789") == std::string::npos
                                  ? leitura::NomeDoMunicipio(t.Endereco.CodigoMunicipio)
                                  : t.Endereco.CodigoMunicipio;
      t.Endereco.UF = c.Str("Estado");
      t.Endereco.CEP = c.Str("Cep");
    }
  }
  if (c.Grupo("Nfse", 1) && c.Grupo("OrgaoGerador", 2)) {
    NFSe.OrgaoGerador.CodigoMunicipio = c.Str("CodigoMunicipio");
    NFSe.OrgaoGerador.Uf = c.Str("Uf");
  }
  if (c.Grupo("Nfse", 1) && c.Grupo("OutrosImpostos", 2)) {
    v.ValorPis = c.De2("Pis");
    v.ValorCofins = c.De2("Cofins");
    v.ValorCsll = c.De2("Csll");
    v.ValorIr = c.De2("Irrf");
    v.ValorInss = c.De2("Inss");
  }
  v.ValorIss = v.BaseCalculo.ToDouble() * v.Aliquota / 100.0;
  v.ValorLiquidoNfse = leitura::ValorLiquidoCalculado(v);
  return true;
}

}  // namespace orvo::nfse_legacy
