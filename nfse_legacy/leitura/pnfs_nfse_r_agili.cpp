// The Agili layout readers (version 1 and version 2): Agili's own negative codes for the
// withholding party, the special regime, the ISS liability and the RPS type, the service items
// with their unit values worked out, the NFS-e situation codes and the taker block both share.
#include <array>
#include <cstdio>
#include <string>

#include "dfe/dfe_conversao.h"
#include "dfe/dfe_util.h"
#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/codes/pnfs_item_lista_servico.h"
#include "nfse_legacy/codes/pnfs_tab_servicos.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_comum.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_campos.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// Typed reads of the current group.
struct TCamposAgili {
  dfe::TLeitor& l;
  std::string Str(const char* tag) const { return rtl::VarToStr(l.rCampo(tcStr, tag)); }
  Currency Cur(dfe::TOrvoTipoCampo tipo, const char* tag) const { return leitura::DecimalDaLeitura(l, tipo, tag); }
  double Dbl(dfe::TOrvoTipoCampo tipo, const char* tag) const { return leitura::DecimalDaLeitura(l, tipo, tag); }
  int32_t Int(const char* tag) const { return leitura::InteiroDaLeitura(l, tag); }
  TDateTime Data(dfe::TOrvoTipoCampo tipo, const char* tag) const { return leitura::DataDaLeitura(l, tipo, tag); }
  bool Grupo(const char* tag, int n) const { return !l.rExtrai(n, tag).empty(); }
  // The group at level n, else at level n - 1.
  bool GrupoOuAcima(const char* tag, int n) const { return Grupo(tag, n) || Grupo(tag, n - 1); }
};

// Agili's code tables, each code with the meaning the layout's writer gives it; codes compared
// without letter case. An absent or empty field gives the table's first value. A code the table
// lacks, among them those Agili's schema admits without giving their meaning (the regime "-3",
// the exigibility "-9"), stops the reading naming its field: another code's meaning in its place
// would have the note say what the city never said.
template <class T, size_t N>
T CodigoAgili(const TCamposAgili& c, const char* tag, const std::array<const char*, N>& codigos,
              const std::array<T, N>& valores) {
  const std::string texto = c.Str(tag);
  bool ok = false;
  const T valor = dfe::ProcurarEnumeradoPorCodigo(ok, texto, codigos, valores);
  if (!ok && !rtl::Trim(texto).empty()) leitura::CampoInvalidoDaLeitura(c.l, tag, texto);
  return valor;
}

TnfseSimNao CodigoAgiliParaSimNao(const TCamposAgili& c, const char* tag) {
  return CodigoAgili<TnfseSimNao, 2>(c, tag, {"1", "0"}, {snSim, snNao});
}
TnfseResponsavelRetencao CodigoAgiliParaResponsavelRetencao(const TCamposAgili& c, const char* tag) {
  return CodigoAgili<TnfseResponsavelRetencao, 3>(c, tag, {"-1", "-2", "-3"}, {ptTomador, rtIntermediario, rtPrestador});
}
TnfseRegimeEspecialTributacao CodigoAgiliParaRegimeEspecial(const TCamposAgili& c, const char* tag) {
  return CodigoAgili<TnfseRegimeEspecialTributacao, 5>(
      c, tag, {"-1", "-2", "-4", "-5", "-6"},
      {retNenhum, retEstimativa, retCooperativa, retMicroempresarioIndividual, retMicroempresarioEmpresaPP});
}
TnfseExigibilidadeISS CodigoAgiliParaExigibilidadeISS(const TCamposAgili& c, const char* tag) {
  return CodigoAgili<TnfseExigibilidadeISS, 8>(
      c, tag, {"-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8"},
      {exiExigivel, exiNaoIncidencia, exiIsencao, exiExportacao, exiImunidade, exiSuspensaDecisaoJudicial,
       exiSuspensaProcessoAdministrativo, exiISSFixo});
}
TnfseTipoRPS CodigoAgiliParaTipoRPS(const TCamposAgili& c, const char* tag) {
  return CodigoAgili<TnfseTipoRPS, 3>(c, tag, {"-2", "-4", "-5"}, {trRPS, trNFConjugada, trCupom});
}

// The RPS's item code: its digits as a number, a bare item (below 100) getting its first
// sub-item, written "gg.ss" ("7.02" gives "07.02", "14" gives "14.01"). A code without an item
// number, or with more digits than one has, is kept as written: no item is made up.
std::string ItemLei116RpsAgili(const std::string& codigo) {
  const std::string digitos = foundation::FiltrarDigitos(codigo);
  if (digitos.size() > 10) return codigo;
  const std::string c = dfe::DigitosDoItemDeServico(digitos);
  return c.empty() ? codigo : c.substr(0, 2) + "." + c.substr(2, 2);
}

// "mm/yyyy" of a date (date zero is December 1899).
std::string CompetenciaAgili(TDateTime data) {
  uint16_t ano = 0, mes = 0, dia = 0;
  rtl::DecodeDate(data, ano, mes, dia);
  char texto[16];
  std::snprintf(texto, sizeof texto, "%02u/%04u", static_cast<unsigned>(mes), static_cast<unsigned>(ano));
  return texto;
}

}  // namespace

namespace {

// The working values of one reading.
struct TTrabalhoAgili {
  std::string Cnae;
  std::string ItemServico;
  Currency TotalItens;
};

// The service items of "ListaServico" (S1); `rps` rewrites each item code the RPS way.
void LerItensAgili(const TCamposAgili& c, TNFSe& nota, bool versao1, bool rps, TTrabalhoAgili& t) {
  if (!c.Grupo("ListaServico", 1)) return;
  for (int i = 1; !c.l.rExtrai(2, "DadosServico", "", i).empty(); ++i) {
    TItemServicoCollectionItem* item = nota.Servico.ItemServico.New();
    item->Descricao = c.Str("Discriminacao");
    item->Discriminacao = item->Descricao;
    item->ValorServicos = c.Cur(tcDe2, "ValorServico");
    item->DescontoIncondicionado = c.Cur(tcDe2, "ValorDesconto");
    item->Quantidade = c.Cur(tcDe6, "Quantidade");
    if (versao1) t.Cnae = c.Str("CodigoCnae");
    item->CodLCServ = c.Str("ItemLei116");
    if (rps) item->CodLCServ = ItemLei116RpsAgili(item->CodLCServ);
    t.ItemServico = item->CodLCServ;
    t.TotalItens = t.TotalItens + item->ValorServicos;
  }
}

}  // namespace

// The item description of the service-list code the note holds (S2).
static void DescricaoItemAgili(TNFSe& nota, bool tabServicosExt) {
  const std::string digitos = foundation::FiltrarDigitos(nota.Servico.ItemListaServico);
  nota.Servico.xItemListaServico =
      tabServicosExt ? DescricaoTabServicosNFSe(digitos) : ItemListaServicoParaDescricao(digitos);
}

// The taker block (S4), "DadosTomador" being the current group; the levels of its inner groups
// are given, with their fallback one level up when `comRecuo`.
static void LerTomadorAgili(const TCamposAgili& c, TNFSe& nota, bool rps, bool versao1, int nivel, bool comRecuo) {
  auto grupo = [&](const char* tag, int n) { return comRecuo ? c.GrupoOuAcima(tag, n) : c.Grupo(tag, n); };
  TEndereco& e = nota.Tomador.Endereco;
  nota.Tomador.RazaoSocial = c.Str("RazaoSocial");
  if (rps) nota.Tomador.IdentificacaoTomador.InscricaoEstadual = c.Str("InscricaoEstadual");
  e.TipoLogradouro = c.Str("TipoLogradouro");
  e.Endereco = c.Str("Logradouro");
  e.Numero = c.Str("Numero");
  e.Complemento = c.Str("Complemento");
  e.Bairro = c.Str("Bairro");
  e.CodigoMunicipio = (rps || versao1) ? c.Str("CodigoMunicipioIBGE") : c.Str("CodigoMunicipio");
  e.UF = c.Str("Uf");
  e.CEP = c.Str("Cep");
  e.CodigoMunicipio = leitura::CompletarCodigoMunicipio(e.CodigoMunicipio);
  if (e.UF.empty()) e.UF = nota.PrestadorServico.Endereco.UF;
  e.xMunicipio = leitura::NomeDoMunicipio(e.CodigoMunicipio);

  if (grupo("IdentificacaoTomador", nivel)) {
    nota.Tomador.IdentificacaoTomador.InscricaoMunicipal = c.Str("InscricaoMunicipal");
    if (grupo("CpfCnpj", nivel + 1)) {
      const std::string cpf = c.Str("Cpf");
      nota.Tomador.IdentificacaoTomador.CpfCnpj = cpf.empty() ? c.Str("Cnpj") : cpf;
    }
  }
  if (grupo("Contato", nivel)) {
    nota.Tomador.Contato.Telefone = c.Str("Telefone");
    nota.Tomador.Contato.Email = c.Str("Email");
  }
}

// The RPS identification of the "IdentificacaoRps" group (the current group).
static void LerIdentificacaoRpsAgili(const TCamposAgili& c, TNFSe& nota, bool versao1) {
  nota.IdentificacaoRps.Numero = c.Str("Numero");
  nota.IdentificacaoRps.Serie = c.Str("Serie");
  // Version 2 codes the type as ABRASF does; an empty one is an ordinary RPS, a type the table
  // lacks stops the reading as in version 1.
  nota.IdentificacaoRps.Tipo = versao1 ? CodigoAgiliParaTipoRPS(c, "Tipo")
                               : c.Str("Tipo").empty() ? trRPS
                                                       : leitura::CodigoDaLeitura(c.l, "Tipo", TextoParaTipoRPSNFSe);
}

// Version 1's coded groups, each found anywhere in the document.
static void LerCodigosVersao1Agili(const TCamposAgili& c, TNFSe& nota, bool regimePrimeiro, bool comPais) {
  auto responsavel = [&] {
    if (c.Grupo("ResponsavelISSQN", 1))
      nota.Servico.ResponsavelRetencao = CodigoAgiliParaResponsavelRetencao(c, "Codigo");
  };
  auto regime = [&] {
    if (c.Grupo("RegimeEspecialTributacao", 1))
      nota.RegimeEspecialTributacao = CodigoAgiliParaRegimeEspecial(c, "Codigo");
  };
  if (regimePrimeiro) {
    regime();
    responsavel();
  } else {
    responsavel();
    regime();
  }
  if (c.Grupo("ExigibilidadeISSQN", 1))
    nota.Servico.ExigibilidadeISS = CodigoAgiliParaExigibilidadeISS(c, "Codigo");
  if (c.Grupo("MunicipioIncidencia", 1)) {
    const int32_t codigo = c.Int("CodigoMunicipioIBGE");
    nota.Servico.CodigoMunicipio = std::to_string(codigo);
    nota.Servico.MunicipioIncidencia = codigo;
    if (comPais) nota.Servico.CodigoPais = 1058;
  }
}

bool TNFSeR::LerRpsLayoutAgili() {
  const TCamposAgili c{Leitor};
  const bool v1 = VersaoNFSe == ve100;
  TTrabalhoAgili t;
  LerItensAgili(c, NFSe, v1, true, t);
  if (v1) LerCodigosVersao1Agili(c, NFSe, false, true);

  if (!c.GrupoOuAcima("InfDeclaracaoPrestacaoServico", 2)) return true;
  NFSe.OptanteSimplesNacional = CodigoAgiliParaSimNao(c, "OptanteSimplesNacional");
  if (v1) {
    NFSe.NfseSubstituida = c.Str("NfseSubstituida");
    NFSe.IncentivadorCultural = CodigoAgiliParaSimNao(c, "IncentivoFiscal");
  } else {
    NFSe.RegimeEspecialTributacao =
        leitura::CodigoDaLeitura(c.l, "RegimeEspecialTributacao", TextoParaRegimeEspecialNFSe);
    NFSe.Servico.ResponsavelRetencao =
        leitura::CodigoDaLeitura(c.l, "ResponsavelRetencao", TextoParaResponsavelRetencaoNFSe);
    NFSe.Servico.ExigibilidadeISS = leitura::CodigoDaLeitura(c.l, "ExigibilidadeIss", TextoParaExigibilidadeISSNFSe);
    const int32_t incidencia = c.Int("MunicipioIncidencia");
    NFSe.Servico.CodigoMunicipio = std::to_string(incidencia);
    NFSe.Servico.MunicipioIncidencia = incidencia;
  }
  NFSe.Producao = CodigoAgiliParaSimNao(c, "Producao");
  NFSe.Servico.CodigoTributacaoMunicipio = c.Str("CodigoAtividadeEconomica");
  NFSe.Servico.CodigoCnae = t.Cnae;
  // The last item's code, as rewritten for the RPS.
  NFSe.Servico.ItemListaServico = t.ItemServico;
  DescricaoItemAgili(NFSe, TabServicosExt);

  TValores& v = NFSe.Servico.Valores;
  NFSe.Servico.NumeroProcesso = c.Str(v1 ? "BeneficioProcesso" : "NumeroProcesso");
  v.ValorServicos = c.Cur(tcDe2, "ValorServicos");
  v.DescontoIncondicionado = c.Cur(tcDe2, "ValorDescontos");
  v.ValorPis = c.Cur(tcDe2, "ValorPis");
  v.ValorCofins = c.Cur(tcDe2, "ValorCofins");
  v.ValorInss = c.Cur(tcDe2, "ValorInss");
  v.ValorIr = c.Cur(tcDe2, v1 ? "ValorIrrf" : "ValorIr");
  v.ValorCsll = c.Cur(tcDe2, "ValorCsll");
  v.valorOutrasRetencoes = c.Cur(tcDe2, "ValorOutrasRetencoes");
  v.BaseCalculo = c.Cur(tcDe2, v1 ? "ValorBaseCalculoISSQN" : "ValorBaseCalculoIss");
  v.Aliquota = c.Dbl(tcDe3, v1 ? "AliquotaISSQN" : "Aliquota");
  v.ValorIss = c.Cur(tcDe3, v1 ? "ValorISSQNCalculado" : "ValorIss");
  // An absent retention text counts as retained, as Agili's table reads it.
  v.ValorIssRetido = CodigoAgiliParaSimNao(c, v1 ? "ISSQNRetido" : "IssRetido") == snSim ? v.ValorIss : Currency();
  v.ValorLiquidoNfse = c.Cur(tcDe2, "ValorLiquido");
  if (v1) NFSe.OutrasInformacoes = c.Str("Observacao");

  if (c.GrupoOuAcima("Rps", 3)) {
    NFSe.DataEmissaoRps = c.Data(tcDat, "DataEmissao");
    NFSe.DataEmissao = NFSe.DataEmissaoRps;
    if (c.Grupo("IdentificacaoRps", 3)) {
      LerIdentificacaoRpsAgili(c, NFSe, v1);
      NFSe.InfID.ID = foundation::FiltrarDigitos(NFSe.IdentificacaoRps.Numero) + NFSe.IdentificacaoRps.Serie;
    }
  }
  if (c.GrupoOuAcima("IdentificacaoPrestador", 3)) {
    TIdentificacaoPrestador& p = NFSe.PrestadorServico.IdentificacaoPrestador;
    p.InscricaoMunicipal = c.Str("InscricaoMunicipal");
    p.ChaveAcesso = c.Str("ChaveDigital");
    p.Cnpj = c.Str("Cnpj");
    NFSe.Prestador.InscricaoMunicipal = p.InscricaoMunicipal;
    NFSe.Prestador.ChaveAcesso = p.ChaveAcesso;
    NFSe.Prestador.Cnpj = p.Cnpj;
  }
  if (!c.GrupoOuAcima("DadosTomador", 3)) return true;
  LerTomadorAgili(c, NFSe, true, v1, 4, true);
  return true;
}

bool TNFSeR::LerNfseLayoutAgili() {
  const TCamposAgili c{Leitor};
  const bool v1 = VersaoNFSe == ve100;
  TValores& v = NFSe.Servico.Valores;
  TTrabalhoAgili t;
  if (c.Grupo("InfDeclaracaoPrestacaoServico", 1) || c.Grupo("DeclaracaoPrestacaoServico", 1))
    v.ValorServicos = c.Cur(tcDe2, "ValorServicos");

  LerItensAgili(c, NFSe, v1, false, t);
  // The layout describes the service in its items only: the note's description is theirs, one
  // line each, so the DANFSe shows what was provided.
  if (NFSe.Servico.Discriminacao.empty())
    for (const auto* item : NFSe.Servico.ItemServico)
      if (!item->Discriminacao.empty())
        NFSe.Servico.Discriminacao += (NFSe.Servico.Discriminacao.empty() ? "" : "\n") + item->Discriminacao;
  // Items whose values add up to the note's are line totals; otherwise they are unit prices.
  const bool totaisDeLinha = t.TotalItens == v.ValorServicos;
  for (auto* item : NFSe.Servico.ItemServico) {
    if (totaisDeLinha) {
      item->ValorTotal = item->ValorServicos;
      item->ValorUnitario = item->Quantidade.ToDouble() == 0
                                ? Currency()
                                : Currency(item->ValorServicos.ToDouble() / item->Quantidade.ToDouble());
    } else {
      item->ValorUnitario = item->ValorServicos;
      item->ValorTotal = item->ValorUnitario.ToDouble() * item->Quantidade.ToDouble();
    }
  }

  if (c.Grupo("Nfse", 1)) {
    // The schema's note number is digits (tsNumero, a non-negative integer).
    NFSe.Numero = leitura::NumeroDaLeitura(c.l, "Numero");
    NFSe.CodigoVerificacao = c.Str("CodigoAutenticidade");
    NFSe.DataEmissao = c.Data(tcDatHor, "DataEmissao");
    if (VersaoNFSe == ve200) {
      NFSe.NfseSubstituida = c.Str("NfseSubstituida");
      NFSe.OutrasInformacoes = c.Str("Observacao");
    }
  }
  if (c.Grupo("SituacaoNfse", 1)) {
    NFSe.Situacao = c.Str("Codigo");
    // A code that is no integer stops the reading (the caller sees the conversion error).
    const int32_t situacao = rtl::StrToInt(NFSe.Situacao);
    if (situacao == -8) {
      NFSe.Cancelada = snNao;
    } else if (situacao == -2) {
      NFSe.Cancelada = snSim;
      NFSe.MotivoCancelamento = c.Str("MotivoCancelamento");
    }
  }
  if (c.Grupo("IdentificacaoOrgaoGerador", 1)) {
    NFSe.OrgaoGerador.CodigoMunicipio = c.Str(v1 ? "CodigoMunicipioIBGE" : "CodigoMunicipio");
    NFSe.OrgaoGerador.Uf = c.Str("Uf");
  }
  if (c.Grupo("DadosPrestador", 1)) {
    TDadosPrestador& p = NFSe.PrestadorServico;
    p.RazaoSocial = c.Str("RazaoSocial");
    p.NomeFantasia = c.Str("NomeFantasia");
    p.Endereco.TipoLogradouro = c.Str("TipoLogradouro");
    p.Endereco.Endereco = c.Str("Logradouro");
    p.Endereco.Numero = c.Str("Numero");
    p.Endereco.Complemento = c.Str("Complemento");
    p.Endereco.Bairro = c.Str("Bairro");
    p.Endereco.CodigoMunicipio = c.Str(v1 ? "CodigoMunicipioIBGE" : "CodigoMunicipio");
    p.Endereco.CodigoPais = c.Int(v1 ? "CodigoPaisBacen" : "CodigoPais");
    p.Endereco.UF = c.Str("Uf");
    p.Endereco.CEP = c.Str("Cep");
    p.Endereco.CodigoMunicipio = leitura::CompletarCodigoMunicipio(p.Endereco.CodigoMunicipio);
    p.Endereco.xMunicipio = leitura::NomeDoMunicipio(p.Endereco.CodigoMunicipio);
    if (c.Grupo("Contato", 2)) {
      p.Contato.Telefone = c.Str("Telefone");
      p.Contato.Email = c.Str("Email");
    }
  }
  TIdentificacaoPrestador& ip = NFSe.PrestadorServico.IdentificacaoPrestador;
  if (c.Grupo("IdentificacaoPrestador", 1)) {
    // The provider's access key is never carried by the note: a fixed mask stands for it.
    ip.ChaveAcesso = std::string(32, '*');
    ip.InscricaoMunicipal = c.Str("InscricaoMunicipal");
    ip.Cnpj = c.Str("Cnpj");
    if (ip.Cnpj.empty() && c.Grupo("CpfCnpj", 2)) {
      ip.Cnpj = c.Str("Cpf");
      if (ip.Cnpj.empty()) ip.Cnpj = c.Str("Cnpj");
    }
  }
  NFSe.Prestador.Cnpj = ip.Cnpj;
  NFSe.Prestador.InscricaoMunicipal = ip.InscricaoMunicipal;
  NFSe.Prestador.Senha = ip.Senha;
  NFSe.Prestador.FraseSecreta = ip.FraseSecreta;
  NFSe.Prestador.cUF = ip.cUF;
  NFSe.Prestador.InscricaoEstadual = ip.InscricaoEstadual;
  NFSe.Prestador.ChaveAcesso = ip.ChaveAcesso;
  NFSe.Prestador.Key = ip.Key;
  NFSe.Prestador.Auth = ip.Auth;
  NFSe.Prestador.RequestId = ip.RequestId;
  NFSe.Prestador.Resposta = ip.Resposta;

  if (v1) LerCodigosVersao1Agili(c, NFSe, true, false);

  if (c.Grupo("InfDeclaracaoPrestacaoServico", 1) || c.Grupo("DeclaracaoPrestacaoServico", 1)) {
    if (v1) {
      NFSe.NfseSubstituida = c.Str("NfseSubstituida");
    } else {
      NFSe.RegimeEspecialTributacao =
          leitura::CodigoDaLeitura(c.l, "RegimeEspecialTributacao", TextoParaRegimeEspecialNFSe);
      NFSe.Servico.ResponsavelRetencao =
          leitura::CodigoDaLeitura(c.l, "ResponsavelRetencao", TextoParaResponsavelRetencaoNFSe);
      // Version 2 gives the exigibility in the general codes, as its writer and its RPS do.
      NFSe.Servico.ExigibilidadeISS = leitura::CodigoDaLeitura(c.l, "ExigibilidadeIss", TextoParaExigibilidadeISSNFSe);
      const int32_t incidencia = c.Int("MunicipioIncidencia");
      NFSe.Servico.MunicipioIncidencia = incidencia;
      NFSe.Servico.CodigoMunicipio = std::to_string(incidencia);
    }
    NFSe.Servico.CodigoTributacaoMunicipio = c.Str("CodigoAtividadeEconomica");
    NFSe.Servico.CodigoCnae = t.Cnae;
    NFSe.Servico.ItemListaServico = t.ItemServico;
    DescricaoItemAgili(NFSe, TabServicosExt);

    NFSe.Servico.NumeroProcesso = c.Str(v1 ? "BeneficioProcesso" : "NumeroProcesso");
    NFSe.ValoresNfse.BaseCalculo = c.Cur(tcDe2, v1 ? "ValorBaseCalculoISSQN" : "ValorBaseCalculoIss");
    NFSe.ValoresNfse.Aliquota = c.Dbl(tcDe3, v1 ? "AliquotaISSQN" : "Aliquota");
    NFSe.ValoresNfse.ValorIss = c.Cur(tcDe2, v1 ? "ValorISSQNRecolher" : "ValorIss");
    NFSe.ValoresNfse.ValorLiquidoNfse = c.Cur(tcDe2, "ValorLiquido");
    for (auto* item : NFSe.Servico.ItemServico) item->Aliquota = NFSe.ValoresNfse.Aliquota;

    v.ValorServicos = c.Cur(tcDe2, "ValorServicos");
    v.DescontoIncondicionado = c.Cur(tcDe2, "ValorDescontos");
    v.DescontoCondicionado = Currency();
    v.ValorDeducoes = Currency();
    v.ValorPis = c.Cur(tcDe2, "ValorPis");
    v.ValorCofins = c.Cur(tcDe2, "ValorCofins");
    v.ValorInss = c.Cur(tcDe2, "ValorInss");
    v.ValorIr = c.Cur(tcDe2, "ValorIrrf");
    v.ValorCsll = c.Cur(tcDe2, "ValorCsll");
    v.OutrasRetencoes = c.Cur(tcDe2, "ValorOutrasRetencoes");
    v.ValorIr = c.Cur(tcDe2, v1 ? "ValorIrrf" : "ValorIr");
    v.BaseCalculo = c.Cur(tcDe2, v1 ? "ValorBaseCalculoISSQN" : "ValorBaseCalculoIss");
    v.Aliquota = c.Dbl(tcDe3, v1 ? "AliquotaISSQN" : "Aliquota");
    v.ValorIss = c.Cur(tcDe2, v1 ? "ValorISSQNCalculado" : "ValorIss");
    v.ValorLiquidoNfse = c.Cur(tcDe2, "ValorLiquido");
    v.ValorIssRetido = Currency();

    if ((v1 || VersaoNFSe == ve200) && CodigoAgiliParaSimNao(c, v1 ? "ISSQNRetido" : "IssRetido") == snSim)
      v.ValorIssRetido = v.ValorIss;
    if (v.ValorLiquidoNfse == Currency())
      v.ValorLiquidoNfse = v.ValorServicos - v.DescontoIncondicionado - v.DescontoCondicionado - v.ValorPis -
                           v.ValorCofins - v.ValorIr - v.ValorInss - v.ValorCsll - v.OutrasRetencoes -
                           v.ValorIssRetido;
    if (v.BaseCalculo == Currency()) v.BaseCalculo = v.ValorServicos - v.ValorDeducoes - v.DescontoIncondicionado;
    NFSe.Competencia = CompetenciaAgili(NFSe.DataEmissao);
    NFSe.OptanteSimplesNacional = CodigoAgiliParaSimNao(c, "OptanteSimplesNacional");
    if (v1) NFSe.OutrasInformacoes = c.Str("Observacao");
  }

  if (c.Grupo("Rps", 2)) {
    NFSe.DataEmissaoRps = c.Data(tcDat, "DataEmissao");
    if (c.Grupo("IdentificacaoRps", 3)) {
      LerIdentificacaoRpsAgili(c, NFSe, v1);
      if (NFSe.InfID.ID.empty())
        NFSe.InfID.ID = foundation::FiltrarDigitos(NFSe.IdentificacaoRps.Numero) + NFSe.IdentificacaoRps.Serie;
    }
  }
  if (!c.Grupo("DadosTomador", 2)) return true;
  LerTomadorAgili(c, NFSe, false, v1, 2, false);
  return true;
}

}  // namespace orvo::nfse_legacy
