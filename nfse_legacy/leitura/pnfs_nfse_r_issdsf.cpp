// The DSF layout readers (ISSDSF and CTA) and Siat's, the same ones: municipalities as TOM codes
// turned into IBGE codes, the one-letter operation and taxation codes turned into the model's
// codes, item and deduction lists counted over the whole document, and the net value and base
// computed (the ISS too, for the NFS-e).
#include <array>
#include <string>

#include "dfe/dfe_conversao.h"
#include "dfe/qzd_auxiliar.h"
#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/municipios/municipios_nfse.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_campos.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// Typed reads of the current group; every group of this layout is taken from the whole document.
struct TCamposDSF {
  dfe::TLeitor& l;
  std::string Str(const char* tag) const { return rtl::VarToStr(l.rCampo(tcStr, tag)); }
  Currency Cur(const char* tag) const { return leitura::DecimalDaLeitura(l, tcDe2, tag); }
  double Dbl(dfe::TOrvoTipoCampo tipo, const char* tag) const { return leitura::DecimalDaLeitura(l, tipo, tag); }
  TDateTime Data(dfe::TOrvoTipoCampo tipo, const char* tag) const { return leitura::DataDaLeitura(l, tipo, tag); }
  bool Grupo(const char* tag, int item = 1) const { return !l.rExtrai(1, tag, "", item).empty(); }
  // An area code and a number joined with nothing between them.
  std::string Telefone(const char* ddd, const char* numero) const { return Str(ddd) + Str(numero); }
};

// A code of the layout's own table; a text the table lacks raises.
template <class T, size_t N>
T CodigoDSF(const TCamposDSF& c, const char* tag, const std::array<const char*, N>& codigos,
            const std::array<T, N>& valores) {
  return leitura::CodigoDaLeitura(c.l, tag, [&](bool& ok, std::string_view texto) {
    return dfe::ProcurarEnumeradoPorCodigo(ok, std::string(texto), codigos, valores);
  });
}

TnfseStatusRPS StatusDSF(const TCamposDSF& c, const char* tag) {
  return CodigoDSF<TnfseStatusRPS, 2>(c, tag, {"N", "C"}, {srNormal, srCancelado});
}
TnfseSituacaoTributaria RecolhimentoDSF(const TCamposDSF& c) {
  return CodigoDSF<TnfseSituacaoTributaria, 2>(c, "TipoRecolhimento", {"A", "R"}, {stNormal, stRetencao});
}

// A TOM code text as its IBGE code ("-1" without a municipality). An empty text (a foreign taker
// has no city) leaves the field as it was instead of stopping the reading.
void MunicipioDSF(const std::string& tom, std::string& destino) {
  if (!tom.empty()) destino = CodigoTOMParaIBGENFSe(tom);
}

// The operation, taxation and collection step shared by both readers.
void OperacaoTributacaoDSF(const TCamposDSF& c, TNFSe& nota) {
  const std::string op = rtl::Utf8UpperCase(c.Str("Operacao"));
  const std::string trib = rtl::Utf8UpperCase(c.Str("Tributacao"));
  nota.TipoRecolhimento = rtl::Utf8UpperCase(c.Str("TipoRecolhimento"));
  // The nature the note declares is its taxation letter's (DSF's tpTributacao): T, H (Simples
  // Nacional), G (fixed) and M (MEI) taxable in the municipality, E not incident in it, C exempt, F
  // immune, K in court, N not taxable; never worked out from the place of the service, which says
  // nothing of where the tax is due.
  if (op == "A" && trib == "N") {
    nota.NaturezaOperacao = no7;
  } else if (trib == "T" || trib == "H" || trib == "G" || trib == "M") {
    nota.NaturezaOperacao = no1;
  } else if (trib == "E") {
    nota.NaturezaOperacao = no2;
  } else if (trib == "C") {
    nota.NaturezaOperacao = no3;
  } else if (trib == "F") {
    nota.NaturezaOperacao = no4;
  }
  nota.Servico.Operacao = leitura::CodigoDaLeitura(c.l, "Operacao", LetraParaOperacaoNFSe);
  nota.Servico.Tributacao = leitura::CodigoDaLeitura(c.l, "Tributacao", LetraParaTributacaoNFSe);
  if (trib == "K") nota.NaturezaOperacao = no5;
  nota.OptanteSimplesNacional = trib == "H" ? snSim : snNao;
  nota.DeducaoMateriais = op == "B" ? snSim : snNao;
  nota.RegimeEspecialTributacao = trib == "M" ? retMicroempresarioIndividual : retNenhum;
}

// The ten federal values and rates, the same tags in both readers.
void TributosFederaisDSF(const TCamposDSF& c, TValores& v) {
  v.ValorPis = c.Cur("ValorPIS");
  v.ValorCofins = c.Cur("ValorCOFINS");
  v.ValorInss = c.Cur("ValorINSS");
  v.ValorIr = c.Cur("ValorIR");
  v.ValorCsll = c.Cur("ValorCSLL");
  v.AliquotaPis = c.Cur("AliquotaPIS");
  v.AliquotaCofins = c.Cur("AliquotaCOFINS");
  v.AliquotaInss = c.Cur("AliquotaINSS");
  v.AliquotaIr = c.Cur("AliquotaIR");
  v.AliquotaCsll = c.Cur("AliquotaCSLL");
}

// Every "Item" of the document, when an "Itens" list exists anywhere; their totals are added to
// the services value.
void ItensDSF(const TCamposDSF& c, TNFSe& nota) {
  if (!c.Grupo("Itens")) return;
  for (int i = 1; c.Grupo("Item", i); ++i) {
    TItemServicoCollectionItem* item = nota.Servico.ItemServico.New();
    item->Descricao = c.Str("DiscriminacaoServico");
    item->Quantidade = c.Cur("Quantidade");
    item->ValorUnitario = c.Cur("ValorUnitario");
    item->ValorTotal = c.Cur("ValorTotal");
    item->Tributavel = CodigoDSF<TnfseSimNao, 2>(c, "Tributavel", {"N", "S"}, {snNao, snSim});
    nota.Servico.Valores.ValorServicos = nota.Servico.Valores.ValorServicos + item->ValorTotal;
  }
}

void DeducoesDSF(const TCamposDSF& c, TNFSe& nota) {
  if (!c.Grupo("Deducoes")) return;
  for (int i = 1; c.Grupo("Deducao", i); ++i) {
    TDeducaoCollectionItem* d = nota.Servico.Deducao.New();
    d->DeducaoPor = CodigoDSF<TnfseDeducaoPor, 3>(c, "DeducaoPor", {"", "Percentual", "Valor"},
                                                  {dpNenhum, dpPercentual, dpValor});
    d->TipoDeducao = CodigoDSF<TnfseTipoDeducao, 3>(c, "TipoDeducao", {"", "Despesas com Materiais", "Despesas com Sub-empreitada"},
        {tdNenhum, tdMateriais, tdSubEmpreitada});
    d->CpfCnpjReferencia = c.Str("CPFCNPJReferencia");
    d->NumeroNFReferencia = c.Str("NumeroNFReferencia");
    d->ValorTotalReferencia = c.Cur("ValorTotalReferencia");
    d->PercentualDeduzir = c.Cur("PercentualDeduzir");
    d->ValorDeduzir = c.Cur("ValorDeduzir");
  }
}

void IdentificacaoRpsDSF(const TCamposDSF& c, TNFSe& nota, bool sobrescrever) {
  nota.IdentificacaoRps.Numero = c.Str("NumeroRPS");
  nota.IdentificacaoRps.Serie = c.Str("SerieRPS");
  nota.IdentificacaoRps.Tipo = trRPS;
  if (sobrescrever || nota.InfID.ID.empty()) nota.InfID.ID = foundation::FiltrarDigitos(nota.IdentificacaoRps.Numero);
}

// The RPS of both layouts; false when the text has no "RPS" group.
bool LerRpsDSF(dfe::TLeitor& leitor, TNFSe& nota) {
  const TCamposDSF c{leitor};
  if (c.Grupo("Cabecalho")) {
    nota.PrestadorServico.IdentificacaoPrestador.Cnpj = c.Str("CPFCNPJRemetente");
    nota.Prestador.Cnpj = c.Str("CPFCNPJRemetente");
    nota.PrestadorServico.RazaoSocial = c.Str("RazaoSocialRemetente");
    MunicipioDSF(c.Str("CodCidade"), nota.PrestadorServico.Endereco.CodigoMunicipio);
  }
  if (!c.Grupo("RPS")) return false;
  // Each RPS names its provider: an RPS read apart from its batch's header keeps it.
  if (const std::string razao = c.Str("RazaoSocialPrestador"); !razao.empty()) nota.PrestadorServico.RazaoSocial = razao;
  nota.DataEmissaoRps = c.Data(tcDatHor, "DataEmissaoRPS");
  nota.Status = StatusDSF(c, "Status");
  IdentificacaoRpsDSF(c, nota, true);
  nota.SeriePrestacao = c.Str("SeriePrestacao");
  nota.Prestador.InscricaoMunicipal = c.Str("InscricaoMunicipalPrestador");
  nota.PrestadorServico.Contato.Telefone = c.Telefone("DDDPrestador", "TelefonePrestador");
  TEndereco& e = nota.Tomador.Endereco;
  nota.Tomador.RazaoSocial = c.Str("RazaoSocialTomador");
  e.TipoLogradouro = c.Str("TipoLogradouroTomador");
  e.Endereco = c.Str("LogradouroTomador");
  e.Numero = c.Str("NumeroEnderecoTomador");
  e.Complemento = c.Str("ComplementoEnderecoTomador");
  e.TipoBairro = c.Str("TipoBairroTomador");
  e.Bairro = c.Str("BairroTomador");
  e.CEP = c.Str("CEPTomador");
  MunicipioDSF(c.Str("CidadeTomador"), e.CodigoMunicipio);
  e.xMunicipio = c.Str("CidadeTomadorDescricao");
  e.UF = c.Str("Uf");
  nota.Tomador.IdentificacaoTomador.InscricaoMunicipal = c.Str("InscricaoMunicipalTomador");
  nota.Tomador.IdentificacaoTomador.CpfCnpj = c.Str("CPFCNPJTomador");
  nota.Tomador.IdentificacaoTomador.DocTomadorEstrangeiro = c.Str("DocTomadorEstrangeiro");
  nota.Tomador.Contato.Email = c.Str("EmailTomador");
  nota.Tomador.Contato.Telefone = c.Telefone("DDDTomador", "TelefoneTomador");
  nota.Servico.CodigoCnae = c.Str("CodigoAtividade");
  nota.Servico.Valores.Aliquota = c.Dbl(tcDe3, "AliquotaAtividade");
  nota.Servico.Valores.IssRetido = RecolhimentoDSF(c);
  MunicipioDSF(c.Str("MunicipioPrestacao"), nota.Servico.CodigoMunicipio);
  OperacaoTributacaoDSF(c, nota);
  TributosFederaisDSF(c, nota.Servico.Valores);
  nota.OutrasInformacoes = c.Str("DescricaoRPS");
  nota.MotivoCancelamento = c.Str("MotCancelamento");
  nota.IntermediarioServico.CpfCnpj = c.Str("CpfCnpjIntermediario");

  ItensDSF(c, nota);
  return true;
}

void TotaisRpsDSF(TValores& v) {
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado +
                                          v.ValorIssRetido);
  v.BaseCalculo = v.ValorLiquidoNfse;
}

// "yyyymm" of the RPS date, read year-first; empty without one.
std::string CompetenciaDSF(TDateTime data) {
  if (data == 0) return {};
  const std::string texto = rtl::FormatDateTime("dd/mm/yyyy", data);
  return texto.substr(6, 4) + texto.substr(3, 2);
}

// Steps 1 to 5 of the NFS-e of both layouts; false when the text holds no note.
bool LerNfseDSF(dfe::TLeitor& leitor, TNFSe& nota, TVersaoNFSe& versao) {
  const TCamposDSF c{leitor};
  leitor.Grupo = leitor.Arquivo;
  const std::string_view texto = leitor.Arquivo;
  if (texto.find("<Notas>") == std::string_view::npos && texto.find("<Nota>") == std::string_view::npos &&
      texto.find("<ConsultaNFSe>") == std::string_view::npos)
    return false;
  versao = ve100;
  // The schema's note number (tpNumero) is a whole number: a text that is none stops the reading.
  nota.Numero = leitura::NumeroDaLeitura(c.l, "NumeroNota");
  if (nota.Numero.empty()) nota.Numero = leitura::NumeroDaLeitura(c.l, "NumeroNFe");
  nota.NumeroLote = c.Str("NumeroLote");
  nota.CodigoVerificacao = c.Str("CodigoVerificacao");
  if (nota.CodigoVerificacao.empty()) nota.CodigoVerificacao = c.Str("CodigoVerificao");
  nota.DataEmissaoRps = c.Data(tcDatHor, "DataEmissaoRPS");
  nota.Competencia = CompetenciaDSF(c.Data(tcDat, "DataEmissaoRPS"));
  nota.DataEmissao = c.Data(tcDatHor, "DataProcessamento");
  if (nota.DataEmissao == 0) nota.DataEmissao = nota.DataEmissaoRps;
  nota.Status = StatusDSF(c, "SituacaoRPS");
  IdentificacaoRpsDSF(c, nota, false);
  nota.SeriePrestacao = c.Str("SeriePrestacao");
  // The provider the note names: its name and its registration in the city that issued it.
  if (const std::string razao = c.Str("RazaoSocialPrestador"); !razao.empty()) nota.PrestadorServico.RazaoSocial = razao;
  if (const std::string im = c.Str("InscricaoMunicipalPrestador"); !im.empty()) {
    nota.Prestador.InscricaoMunicipal = im;
    nota.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal = im;
  }
  nota.Tomador.IdentificacaoTomador.InscricaoMunicipal = c.Str("InscricaoMunicipalTomador");
  nota.Tomador.IdentificacaoTomador.CpfCnpj = c.Str("CPFCNPJTomador");
  nota.Tomador.RazaoSocial = c.Str("RazaoSocialTomador");
  TEndereco& e = nota.Tomador.Endereco;
  e.TipoLogradouro = c.Str("TipoLogradouroTomador");
  e.Endereco = c.Str("LogradouroTomador");
  e.Numero = c.Str("NumeroEnderecoTomador");
  e.Complemento = c.Str("ComplementoEnderecoTomador");
  e.TipoBairro = c.Str("TipoBairroTomador");
  e.Bairro = c.Str("BairroTomador");
  const std::string cidade = c.Str("CidadeTomador");
  if (!cidade.empty()) {
    e.CodigoMunicipio = CodigoTOMParaIBGENFSe(cidade);
    const int32_t ibge = e.CodigoMunicipio == "-1" ? 0 : std::stoi(e.CodigoMunicipio);
    e.xMunicipio = ibge > 0 ? CodigoIBGEParaCidadeNFSe(ibge) : std::string();
    e.UF = ibge > 0 ? dfe::SiglaUFDoCodigoIBGE(ibge / 100000) : std::string();
  }
  e.CEP = c.Str("CEPTomador");
  nota.Tomador.Contato.Email = c.Str("EmailTomador");
  nota.Servico.CodigoCnae = c.Str("CodigoAtividade");
  nota.Servico.Valores.Aliquota = c.Dbl(tcDe3, "AliquotaAtividade");
  nota.Servico.Valores.IssRetido = RecolhimentoDSF(c);
  MunicipioDSF(c.Str("MunicipioPrestacao"), nota.Servico.CodigoMunicipio);
  OperacaoTributacaoDSF(c, nota);
  TributosFederaisDSF(c, nota.Servico.Valores);
  nota.OutrasInformacoes.clear();
  nota.Servico.Discriminacao = c.Str("DescricaoRPS");
  nota.Servico.CodigoTributacaoMunicipio = c.Str("CodigoAtividade");
  nota.PrestadorServico.Contato.Telefone = c.Telefone("DDDPrestador", "TelefonePrestador");
  nota.Tomador.Contato.Telefone = c.Telefone("DDDTomador", "TelefoneTomador");
  nota.MotivoCancelamento = c.Str("MotCancelamento");
  nota.IntermediarioServico.CpfCnpj = c.Str("CPFCNPJIntermediario");

  DeducoesDSF(c, nota);
  ItensDSF(c, nota);
  // DSF describes the service in its items: a note without a description of its own is described
  // by them, one line each, never printed without any.
  if (nota.Servico.Discriminacao.empty())
    for (int i = 0; i < nota.Servico.ItemServico.Count(); ++i) {
      const std::string& descricao = nota.Servico.ItemServico.GetItem(i)->Descricao;
      if (descricao.empty()) continue;
      if (!nota.Servico.Discriminacao.empty()) nota.Servico.Discriminacao += "\n";
      nota.Servico.Discriminacao += descricao;
    }
  return true;
}

// The net value of an NFS-e: services less the federal taxes, deductions, discounts and the
// withheld ISS.
Currency LiquidoNfseDSF(const TValores& v) {
  return v.ValorServicos - (v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll + v.ValorDeducoes +
                            v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido);
}

}  // namespace

bool TNFSeR::LerRpsLayoutISSDSF() {
  VersaoNFSe = ve100;
  if (LerRpsDSF(Leitor, NFSe)) TotaisRpsDSF(NFSe.Servico.Valores);
  return true;
}

bool TNFSeR::LerRpsLayoutSiat() { return LerRpsLayoutISSDSF(); }

bool TNFSeR::LerNfseLayoutISSDSF() {
  LerNfseDSF(Leitor, NFSe, VersaoNFSe);
  TValores& v = NFSe.Servico.Valores;
  if ((v.ValorIssRetido == Currency() || v.ValorIss == Currency()) && v.Aliquota > 0) {
    const Currency iss = v.ValorServicos.ToDouble() * v.Aliquota / 100.0;
    if (v.IssRetido == stRetencao) v.ValorIssRetido = iss;
    v.ValorIss = iss;
  }
  v.ValorLiquidoNfse = LiquidoNfseDSF(v);
  v.BaseCalculo = v.ValorServicos - (v.ValorDeducoes + v.DescontoIncondicionado);
  return true;
}

// Siat's note carries no ISS value either: its totals are DSF's, the ISS from the activity's rate,
// never a DANFSe of a taxed service printing no ISS and a net value that ignores the ISS withheld.
bool TNFSeR::LerNfseLayoutSiat() { return LerNfseLayoutISSDSF(); }

}  // namespace orvo::nfse_legacy
