// The Equiplano readers: the RPS ("nrRps", "listaServicos" with item and sub-item numbers) and
// the two NFS-e forms, "<nfse>" (number "nrNfse") and "<nfs" (number "nrNfs", every value taken
// from the whole text). Most fields are read straight from the whole text.
#include <cstdint>
#include <string>

#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/codes/pnfs_item_lista_servico.h"
#include "nfse_legacy/codes/pnfs_tab_servicos.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_campos.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// Typed reads of the current group.
struct TCamposEquiplano {
  dfe::TLeitor& l;
  std::string Str(const char* tag) const { return rtl::VarToStr(l.rCampo(tcStr, tag)); }
  Currency De(const char* tag) const { return leitura::DecimalDaLeitura(l, tcDe2, tag); }
  double Dbl(const char* tag) const { return leitura::DecimalDaLeitura(l, tcDe2, tag); }
  TDateTime Data(dfe::TOrvoTipoCampo tipo, const char* tag) const { return leitura::DataDaLeitura(l, tipo, tag); }
  bool Grupo(const char* tag, int n) const { return !l.rExtrai(n, tag).empty(); }
};

// The dotted service code of an item and sub-item pair: each two digits, a bare item number
// gets its first sub-item ("0001" for no numbers at all).
std::string EquiplanoCodigoServico(const std::string& item, const std::string& subitem) {
  const std::string digitos =
      foundation::FiltrarDigitos(foundation::PreencherComZeros(item, 2) + foundation::PreencherComZeros(subitem, 2));
  int64_t n = digitos.empty() ? 0 : std::stoll(digitos);
  if (n < 100) n = n * 100 + 1;
  std::string c = std::to_string(n);
  if (c.size() < 4) c.insert(0, 4 - c.size(), '0');
  return c.substr(0, 2) + "." + c.substr(2, 2);
}

// The provider, taker, first service and withholding groups of an RPS, searched in the whole text
// of the document: searching them inside a group of an earlier extraction would lose them, or find
// those of an earlier document.
void LerGruposDoRpsEquiplano(const TCamposEquiplano& c, TNFSe& NFSe, bool TabServicosExt) {
  TValores& v = NFSe.Servico.Valores;
  if (c.Grupo("prestadorServico", 1)) {
    TDadosPrestador& p = NFSe.PrestadorServico;
    p.RazaoSocial = c.Str("nmPrestador");
    p.IdentificacaoPrestador.Cnpj = c.Str("nrDocumento");
    p.IdentificacaoPrestador.InscricaoMunicipal = c.Str("nrInscricaoMunicipal");
    p.Endereco.Endereco = c.Str("dsEndereco");
    p.Endereco.Numero = c.Str("nrEndereco");
    p.Endereco.xPais = c.Str("nmPais");
    p.Endereco.xMunicipio = c.Str("nmCidade");
    p.Endereco.Bairro = c.Str("nmBairro");
    p.Endereco.UF = c.Str("nmUf");
    p.Endereco.CEP = c.Str("nrCep");
  }

  if (c.Grupo("tomador", 1)) {
    TDadosTomador& t = NFSe.Tomador;
    t.IdentificacaoTomador.CpfCnpj = c.Str("nrDocumento");
    t.IdentificacaoTomador.DocTomadorEstrangeiro = c.Str("dsDocumentoEstrangeiro");
    // The kind of document (1 CPF, 2 CNPJ, 3 foreign): a foreign taker may carry none at all.
    t.IdentificacaoTomador.Tipo = c.Str("tpDocumento");
    t.IdentificacaoTomador.InscricaoEstadual = c.Str("nrInscricaoEstadual");
    t.RazaoSocial = c.Str("nmTomador");
    t.Endereco.Endereco = c.Str("dsEndereco");
    t.Endereco.Numero = c.Str("nrEndereco");
    t.Endereco.Complemento = c.Str("dsComplemento");
    t.Endereco.Bairro = c.Str("nmBairro");
    t.Endereco.CodigoMunicipio = c.Str("nrCidadeIbge");
    t.Endereco.UF = c.Str("nmUf");
    t.Endereco.xPais = c.Str("nmPais");
    t.Endereco.CEP = c.Str("nrCep");
    t.Contato.Telefone = c.Str("nrTelefone");
    t.Contato.Email = c.Str("dsEmail");
  }

  // The first service of the list only; no item is added.
  if (c.Grupo("listaServicos", 1)) {
    const std::string codigo = EquiplanoCodigoServico(c.Str("nrServicoItem"), c.Str("nrServicoSubItem"));
    NFSe.Servico.ItemListaServico = codigo;
    const std::string digitos = foundation::FiltrarDigitos(codigo);
    NFSe.Servico.xItemListaServico =
        TabServicosExt ? DescricaoTabServicosNFSe(digitos) : ItemListaServicoParaDescricao(digitos);
    v.ValorServicos = c.De("vlServico");
    v.Aliquota = c.Dbl("vlAliquota");
    v.ValorDeducoes = c.De("vlDeducao");
    v.JustificativaDeducao = c.Str("dsJustificativaDeducao");
    v.BaseCalculo = c.De("vlBaseCalculo");
    v.ValorIss = c.De("vlIssServico");
    NFSe.Servico.Discriminacao = c.Str("dsDiscriminacaoServico");
  }

  if (c.Grupo("retencoes", 1)) {
    v.ValorCofins = c.De("vlCofins");
    v.ValorCsll = c.De("vlCsll");
    v.ValorInss = c.De("vlInss");
    v.ValorIr = c.De("vlIrrf");
    v.ValorPis = c.De("vlPis");
    v.ValorIssRetido = c.De("vlIss");
    v.AliquotaCofins = c.De("vlAliquotaCofins");
    v.AliquotaCsll = c.De("vlAliquotaCsll");
    v.AliquotaInss = c.De("vlAliquotaInss");
    v.AliquotaIr = c.De("vlAliquotaIrrf");
    v.AliquotaPis = c.De("vlAliquotaPis");
  }
}

// The withholding in the ABRASF codes; a code outside them raises.
TnfseSituacaoTributaria EquiplanoIssRetido(const TCamposEquiplano& c) {
  return leitura::CodigoDaLeitura(
      c.l, "isIssRetido", [](bool& ok, std::string_view s) { return TextoParaSituacaoTributariaNFSe(ok, s, proNenhum); });
}

// Equiplano's taxation (tsTpTributacao) as the ABRASF nature: 1 taxed in the municipality, 2 in
// another one, 3 exempt or immune (read as exempt), 4 suspended; any other code raises.
TnfseNaturezaOperacao EquiplanoNatureza(const TCamposEquiplano& c) {
  return leitura::CodigoDaLeitura(c.l, "tpTributacao", [](bool& ok, std::string_view s) {
    ok = s == "1" || s == "2" || s == "3" || s == "4";
    return s == "2" ? no2 : s == "3" ? no3 : s == "4" ? no5 : no1;
  });
}

// The place of the service, where the RPS names it (its IBGE code).
void EquiplanoLocalDoServico(const TCamposEquiplano& c, TNFSe& nota) {
  if (const std::string local = c.Str("nrCidadeIbgeServico"); !local.empty()) nota.Servico.CodigoMunicipio = local;
}

}  // namespace

bool TNFSeR::LerRpsLayoutEquiplano() {
  dfe::TLeitor& l = Leitor;
  const TCamposEquiplano c{l};
  TValores& v = NFSe.Servico.Valores;

  NFSe.IdentificacaoRps.Numero = c.Str("nrRps");
  NFSe.IdentificacaoRps.Serie = c.Str("nrEmissorRps");
  NFSe.DataEmissao = c.Data(tcDatHor, "dtEmissaoNfs");
  // The RPS's date and time as the layout writes it; an RPS without the note's date is dated by it.
  NFSe.DataEmissaoRps = c.Data(tcDatHor, "dtEmissaoRps");
  if (NFSe.DataEmissao == 0) NFSe.DataEmissao = NFSe.DataEmissaoRps;
  NFSe.NaturezaOperacao = EquiplanoNatureza(c);
  EquiplanoLocalDoServico(c, NFSe);
  v.IssRetido = EquiplanoIssRetido(c);
  v.ValorLiquidoNfse = c.De("vlLiquidoRps");

  LerGruposDoRpsEquiplano(c, NFSe, TabServicosExt);
  return true;
}

bool TNFSeR::LerNfseLayoutEquiplano() {
  dfe::TLeitor& l = Leitor;
  const TCamposEquiplano c{l};
  l.Grupo = l.Arquivo;
  const bool formaNfse = l.Arquivo.find("<nfse>") != std::string::npos;
  if (!formaNfse && l.Arquivo.find("<nfs") == std::string::npos) return false;

  if (formaNfse) {
    // Both numbers are integers in the schema: a text that is none stops the reading.
    NFSe.Numero = leitura::NumeroDaLeitura(c.l, "nrNfse");
    // The municipality's query reply numbers each note in "nrNfs" only.
    if (NFSe.Numero.empty()) NFSe.Numero = leitura::NumeroDaLeitura(c.l, "nrNfs");
    NFSe.CodigoVerificacao = c.Str("cdAutenticacao");
    NFSe.DataEmissao = c.Data(tcDatHor, "dtEmissaoNfs");
    NFSe.IdentificacaoRps.Numero = c.Str("nrRps");
    if (c.Grupo("cancelamento", 1) || c.Grupo("cancelamento", 3)) {
      NFSe.NfseCancelamento.DataHora = c.Data(tcDatHor, "dtCancelamento");
      NFSe.MotivoCancelamento = c.Str("dsCancelamento");
      NFSe.Status = srCancelado;
      NFSe.Cancelada = snSim;
    }
    // The note as the component keeps it: the city's identification followed by the RPS it was
    // sent, whose taker, service and values are the note's.
    if (l.Arquivo.find("<listaServicos>") != std::string::npos) {
      l.Grupo = l.Arquivo;
      NFSe.IdentificacaoRps.Serie = c.Str("nrEmissorRps");
      NFSe.DataEmissaoRps = c.Data(tcDatHor, "dtEmissaoRps");
      NFSe.NaturezaOperacao = EquiplanoNatureza(c);
      EquiplanoLocalDoServico(c, NFSe);
      NFSe.Servico.Valores.IssRetido = EquiplanoIssRetido(c);
      NFSe.Servico.Valores.ValorLiquidoNfse = c.De("vlLiquidoRps");
      LerGruposDoRpsEquiplano(c, NFSe, TabServicosExt);
      l.Grupo = l.Arquivo;
    }
  } else {
    TDadosPrestador& p = NFSe.PrestadorServico;
    TValores& v = NFSe.Servico.Valores;
    NFSe.Numero = leitura::NumeroDaLeitura(c.l, "nrNfs");
    NFSe.CodigoVerificacao = c.Str("cdAutenticacao");
    NFSe.DataEmissao = c.Data(tcDatHor, "dtEmissaoNfs");
    NFSe.IdentificacaoRps.Numero = c.Str("nrRps");
    p.RazaoSocial = c.Str("nmPrestador");
    p.NomeFantasia = p.RazaoSocial;
    p.Endereco.Endereco = c.Str("dsEndereco");
    p.Endereco.Numero = c.Str("nrEndereco");
    p.Endereco.Bairro = c.Str("nmBairro");
    p.Endereco.UF = c.Str("nmUf");
    p.Endereco.CEP = c.Str("nrCEP");
    p.Endereco.xMunicipio = c.Str("nmCidade");
    p.Endereco.xPais = c.Str("nmPais");
    p.IdentificacaoPrestador.Cnpj = c.Str("nrDocumento");
    p.IdentificacaoPrestador.InscricaoMunicipal = c.Str("nrInscricaoMunicipal");
    NFSe.Servico.Discriminacao = c.Str("dsDiscriminacaoServico");
    v.ValorServicos = c.De("vlServico");
    v.Aliquota = c.Dbl("vlAliquota");
    v.ValorIss = c.De("vlImposto");
    v.BaseCalculo = c.De("vlBaseCalculo");
    if (c.Str("isIssRetido") == "Sim") v.ValorIssRetido = c.De("vlImposto");
    v.ValorPis = c.De("vlPis");
    v.ValorCofins = c.De("vlCofins");
    v.ValorIr = c.De("vlAliquotaIrpj");
    v.ValorCsll = c.De("vlCsll");
    v.ValorInss = c.De("vlInss");
    // Searched in the whole text: no group of this note stands at a level above it.
    if (c.Grupo("cancelamento", 1)) {
      NFSe.NfseCancelamento.DataHora = c.Data(tcDatHor, "dtCancelamento");
      NFSe.MotivoCancelamento = c.Str("dsCancelamento");
      NFSe.Status = srCancelado;
    }
  }

  if (c.Grupo("tomadorServico", 1)) {
    TDadosTomador& t = NFSe.Tomador;
    t.RazaoSocial = c.Str("nmTomador");
    t.IdentificacaoTomador.CpfCnpj = c.Str("nrDocumento");
    t.Endereco.Endereco = c.Str("dsEndereco");
    t.Endereco.Numero = c.Str("nrEndereco");
    t.Endereco.xPais = c.Str("nmPais");
    t.Endereco.xMunicipio = c.Str("nmCidade");
    t.Endereco.CodigoMunicipio = c.Str("cdIbge");
    t.Endereco.Bairro = c.Str("nmBairro");
    t.Endereco.UF = c.Str("nmUf");
    t.Endereco.CEP = c.Str("nrCep");
  }
  return true;
}

}  // namespace orvo::nfse_legacy
