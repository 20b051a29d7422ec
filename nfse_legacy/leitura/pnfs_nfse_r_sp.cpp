// The SP layout readers (São Paulo and Blumenau): the RPS is an "RPS" element with flat, suffixed
// elements ("RazaoSocialTomador", "ValorPIS"...) and a "ChaveRPS" key, the NFS-e an "NFe" element
// with "ChaveNFe" and "ChaveRPS" keys. São Paulo writes its rates as fractions (0.05 for 5%), so
// they are scaled to percent; Blumenau's stay as written.
#include <array>
#include <string>

#include "dfe/dfe_conversao.h"
#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_comum.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_campos.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// Typed reads of the current group.
struct TCamposSP {
  dfe::TLeitor& l;
  std::string Str(const char* tag) const { return rtl::VarToStr(l.rCampo(tcStr, tag)); }
  Currency De2(const char* tag) const { return leitura::DecimalDaLeitura(l, tcDe2, tag); }
  double Dbl(dfe::TOrvoTipoCampo tipo, const char* tag) const { return leitura::DecimalDaLeitura(l, tipo, tag); }
  TDateTime Data(dfe::TOrvoTipoCampo tipo, const char* tag) const { return leitura::DataDaLeitura(l, tipo, tag); }
  bool Grupo(const char* tag, int n) const { return !l.rExtrai(n, tag).empty(); }
};

// The RPS code tables: codes compared without letter case, the first value when none matches.
constexpr std::array<const char*, 2> kCodigosStatusSP = {"N", "C"};
constexpr std::array<TnfseStatusRPS, 2> kValoresStatusSP = {srNormal, srCancelado};
constexpr std::array<const char*, 9> kCodigosTributacaoSP = {"T", "F", "A", "B", "M", "N", "X", "V", "P"};
constexpr std::array<TnfseTTributacaoRPS, 9> kValoresTributacaoSP = {
    ttTribnoMun,         ttTribforaMun,       ttTribnoMunIsento,     ttTribforaMunIsento, ttTribnoMunImune,
    ttTribforaMunImune,  ttTribnoMunSuspensa, ttTribforaMunSuspensa, ttExpServicos};
constexpr std::array<const char*, 3> kCodigosTipoRpsSP = {"RPS", "RPS-M", "RPS-C"};
constexpr std::array<TnfseTipoRPS, 3> kValoresTipoRpsSP = {trRPS, trNFConjugada, trCupom};
constexpr std::array<const char*, 2> kCodigosIssRetidoSP = {"false", "true"};
constexpr std::array<TnfseSituacaoTributaria, 2> kValoresIssRetidoSP = {stNormal, stRetencao};

template <class Codigos, class Valores>
auto TabelaSP(const std::string& texto, const Codigos& codigos, const Valores& valores) {
  bool ok = false;
  return dfe::ProcurarEnumeradoPorCodigo(ok, texto, codigos, valores);
}

// The address fields of an SP address group (the current group) into `e`; the provider's group
// has a street type, the taker's does not.
void LerEnderecoNfseSP(const TCamposSP& c, TEndereco& e, bool comTipo) {
  if (comTipo) e.TipoLogradouro = c.Str("TipoLogradouro");
  e.Endereco = c.Str("Logradouro");
  e.Numero = c.Str("NumeroEndereco");
  e.Complemento = c.Str("ComplementoEndereco");
  e.Bairro = c.Str("Bairro");
  e.CodigoMunicipio = leitura::NumeroDaLeitura(c.l, "Cidade");  // the schema's whole number
  e.UF = c.Str("UF");
  e.CEP = c.Str("CEP");
  e.xMunicipio = leitura::NomeDoMunicipio(e.CodigoMunicipio);
}

}  // namespace

bool TNFSeR::LerRpsLayoutSP() {
  const TCamposSP c{Leitor};
  const double escala = Provedor == proSP ? 100.0 : 1.0;
  TValores& v = NFSe.Servico.Valores;
  if (c.Grupo("RPS", 1)) {
    // The RPS's date, which its writer writes from the note's emission date.
    NFSe.DataEmissaoRps = c.Data(tcDat, "DataEmissao");
    NFSe.DataEmissao = NFSe.DataEmissaoRps;
    NFSe.IdentificacaoRps.Tipo = TabelaSP(c.Str("TipoRPS"), kCodigosTipoRpsSP, kValoresTipoRpsSP);
    NFSe.Status = TabelaSP(c.Str("StatusRPS"), kCodigosStatusSP, kValoresStatusSP);
    NFSe.TipoTributacaoRPS = TabelaSP(c.Str("TributacaoRPS"), kCodigosTributacaoSP, kValoresTributacaoSP);
    NFSe.Servico.Discriminacao = c.Str("Discriminacao");
    NFSe.Servico.CodigoTributacaoMunicipio = c.Str("CodigoServico");
    v.ValorServicos = c.De2("ValorServicos");
    v.ValorDeducoes = c.De2("ValorDeducoes");
    v.Aliquota = c.Dbl(tcDe3, "AliquotaServicos") * escala;
    v.IssRetido = TabelaSP(c.Str("ISSRetido"), kCodigosIssRetidoSP, kValoresIssRetidoSP);
    v.ValorPis = c.De2("ValorPIS");
    v.ValorCofins = c.De2("ValorCOFINS");
    v.ValorInss = c.De2("ValorINSS");
    v.ValorIr = c.De2("ValorIR");
    v.ValorCsll = c.De2("ValorCSLL");
    v.AliquotaPis = c.De2("AliquotaPIS");
    v.AliquotaCofins = c.De2("AliquotaCOFINS");
    v.AliquotaInss = c.De2("AliquotaINSS");
    v.AliquotaIr = c.De2("AliquotaIR");
    v.AliquotaCsll = c.De2("AliquotaCSLL");
    NFSe.Tomador.IdentificacaoTomador.InscricaoMunicipal = c.Str("InscricaoMunicipalTomador");
    NFSe.Tomador.IdentificacaoTomador.InscricaoEstadual = c.Str("InscricaoEstadualTomador");
    NFSe.Tomador.RazaoSocial = c.Str("RazaoSocialTomador");
    NFSe.Tomador.Contato.Email = c.Str("EmailTomador");
    NFSe.OutrasInformacoes = c.Str("Discriminacao");
  }
  AjustarItemListaServico();

  if (c.Grupo("EnderecoTomador", 2)) {
    TEndereco& e = NFSe.Tomador.Endereco;
    e.Endereco = c.Str("Logradouro");
    e.Numero = c.Str("NumeroEndereco");
    // The schema's name (tpEndereco's ComplementoEndereco), the shorter one where that is absent.
    e.Complemento = c.Str("ComplementoEndereco");
    if (e.Complemento.empty()) e.Complemento = c.Str("Complemento");
    e.Bairro = c.Str("Bairro");
    e.UF = c.Str("UF");
    e.CodigoMunicipio = leitura::NumeroDaLeitura(c.l, "Cidade");  // the schema's whole number
    e.CEP = c.Str("CEP");
  }
  if (c.Grupo("ChaveRPS", 1)) {
    NFSe.Prestador.InscricaoMunicipal = c.Str("InscricaoPrestador");
    NFSe.IdentificacaoRps.Serie = c.Str("SerieRPS");
    NFSe.IdentificacaoRps.Numero = c.Str("NumeroRPS");
    NFSe.InfID.ID = foundation::FiltrarDigitos(NFSe.IdentificacaoRps.Numero);
  }
  if (c.Grupo("CPFCNPJTomador", 1)) NFSe.Tomador.IdentificacaoTomador.CpfCnpj = Leitor.rCampoCNPJCPF();
  return true;
}

bool TNFSeR::LerNfseLayoutSP() {
  const TCamposSP c{Leitor};
  if (!c.Grupo("NFe", 1) && !c.Grupo("CompNfse", 1)) return false;
  const double escala = Provedor == proSP ? 100.0 : 1.0;

  NFSe.dhRecebimento = rtl::Now();
  NFSe.Protocolo = c.Str("NumeroLote");
  NFSe.NumeroLote = NFSe.Protocolo;
  NFSe.DataEmissao = c.Data(tcDatHor, "DataEmissaoNFe");
  NFSe.DataEmissaoRps = c.Data(tcDat, "DataEmissaoRPS");
  const bool cancelada = c.Str("StatusNFe") == "C";
  NFSe.Status = cancelada ? srCancelado : srNormal;
  NFSe.Cancelada = cancelada ? snSim : snNao;
  NFSe.TipoTributacaoRPS = leitura::CodigoDaLeitura(c.l, "TributacaoNFe", LetraParaTributacaoRPSNFSe);
  NFSe.OptanteSimplesNacional = c.Str("OpcaoSimples") == "0" ? snNao : snSim;
  NFSe.ValoresNfse.ValorLiquidoNfse = c.De2("ValorServicos");
  NFSe.ValoresNfse.BaseCalculo = c.De2("ValorServicos");
  NFSe.ValoresNfse.Aliquota = c.Dbl(tcDe2, "AliquotaServicos") * escala;
  NFSe.ValoresNfse.ValorIss = c.De2("ValorISS");
  NFSe.Servico.ItemListaServico = c.Str("CodigoServico");
  NFSe.Servico.Discriminacao = c.Str("Discriminacao");
  AjustarItemListaServico();

  TValores& v = NFSe.Servico.Valores;
  v.ValorServicos = c.De2("ValorServicos");
  v.BaseCalculo = c.De2("ValorServicos");
  v.Aliquota = c.Dbl(tcDe2, "AliquotaServicos") * escala;
  v.ValorIss = c.De2("ValorISS");
  v.ValorPis = c.De2("ValorPis");
  v.ValorCofins = c.De2("ValorCofins");
  v.ValorInss = c.De2("ValorInss");
  v.ValorIr = c.De2("ValorIr");
  v.ValorCsll = c.De2("ValorCsll");
  v.IssRetido = c.Str("ISSRetido") == "false" ? stNormal : stRetencao;
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll +
                                          v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado +
                                          v.ValorIssRetido);

  NFSe.PrestadorServico.RazaoSocial = c.Str("RazaoSocialPrestador");
  NFSe.PrestadorServico.Contato.Email = c.Str("EmailPrestador");
  NFSe.Tomador.RazaoSocial = c.Str("RazaoSocialTomador");
  NFSe.Tomador.Contato.Email = c.Str("EmailTomador");

  if (c.Grupo("ChaveNFe", 2)) {
    NFSe.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal = c.Str("InscricaoPrestador");
    // The schema's note number is digits (tpNumero, a long).
    NFSe.Numero = leitura::NumeroDaLeitura(c.l, "NumeroNFe");
    NFSe.CodigoVerificacao = c.Str("CodigoVerificacao");
  }
  if (c.Grupo("ChaveRPS", 2)) {
    NFSe.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal = c.Str("InscricaoPrestador");
    NFSe.IdentificacaoRps.Numero = c.Str("NumeroRPS");
    NFSe.IdentificacaoRps.Serie = c.Str("SerieRPS");
    NFSe.IdentificacaoRps.Tipo = trRPS;
    if (NFSe.InfID.ID.empty())
      NFSe.InfID.ID = foundation::FiltrarDigitos(NFSe.IdentificacaoRps.Numero) + NFSe.IdentificacaoRps.Serie;
  }
  if (c.Grupo("CPFCNPJPrestador", 2)) NFSe.PrestadorServico.IdentificacaoPrestador.Cnpj = c.Str("CNPJ");
  if (c.Grupo("EnderecoPrestador", 2)) LerEnderecoNfseSP(c, NFSe.PrestadorServico.Endereco, true);
  if (c.Grupo("CPFCNPJTomador", 2)) NFSe.Tomador.IdentificacaoTomador.CpfCnpj = Leitor.rCampoCNPJCPF();
  if (c.Grupo("EnderecoTomador", 2)) LerEnderecoNfseSP(c, NFSe.Tomador.Endereco, false);
  return true;
}

}  // namespace orvo::nfse_legacy
