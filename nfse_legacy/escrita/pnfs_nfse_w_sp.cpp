#include "nfse_legacy/escrita/pnfs_nfse_w_sp.h"

#include <array>

#include "dfe/dfe_conversao.h"
#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

rtl::Variant SpValor(Currency valor) { return rtl::Variant(valor.ToDouble()); }

std::string SpDigitos(std::string_view texto) { return foundation::FiltrarDigitos(texto); }

std::string SpTipoRps(TnfseTipoRPS t) {
  return dfe::ProcurarCodigoPorEnumerado(t, std::array<const char*, 3>{"RPS", "RPS-M", "RPS-C"},
                                         std::array<TnfseTipoRPS, 3>{trRPS, trNFConjugada, trCupom});
}

std::string SpStatus(TnfseStatusRPS s) {
  return dfe::ProcurarCodigoPorEnumerado(s, std::array<const char*, 2>{"N", "C"},
                                         std::array<TnfseStatusRPS, 2>{srNormal, srCancelado});
}

std::string SpIssRetido(TnfseSituacaoTributaria s) {
  return dfe::ProcurarCodigoPorEnumerado(s, std::array<const char*, 2>{"true", "false"},
                                         std::array<TnfseSituacaoTributaria, 2>{stRetencao, stNormal});
}

}  // namespace

std::string TNFSeW_SP::ObterNomeArquivo() { return SpDigitos(Nota().InfID.ID) + ".xml"; }

bool TNFSeW_SP::GerarXml() {
  TNFSe& nota = Nota();
  Gerador.ListaDeAlertas.Clear();
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Prefixo = Prefixo4;
  Gerador.Opcoes.DecimalChar = U'.';
  Gerador.Opcoes.SuprimirDecimais = true;
  Gerador.Opcoes.QuebraLinha = QuebradeLinha;

  DefTipos = ServicoEnviar;
  if (!URL.empty() && URL.back() != '/' && !DefTipos.empty()) DefTipos.insert(0, "/");
  std::string semDoisPontos = Prefixo4;
  if (const size_t p = semDoisPontos.find(':'); p != std::string::npos) semDoisPontos.erase(p, 1);
  Atributo = rtl::Trim(Prefixo4).empty() ? " xmlns=\"" + URL + DefTipos + "\""
                                         : " xmlns:" + semDoisPontos + "=\"" + URL + DefTipos + "\"";

  nota.InfID.ID = nota.IdentificacaoRps.Numero;
  GerarRPS();
  Gerador.gtAjustarRegistros(nota.InfID.ID);
  Gerador.Opcoes.SuprimirDecimais = false;
  return Gerador.ListaDeAlertas.Count() == 0;
}

std::string TNFSeW_SP::TextoAliquota() const {
  double aliquota = NFSe->Servico.Valores.Aliquota;
  if (aliquota <= 0) return "0";
  if (sp::kAliquotaEmFracao.Contem(Provedor)) aliquota /= 100.0;
  std::string texto = rtl::FormatFloat("0.00##", aliquota);
  for (char& c : texto)
    if (c == ',') c = '.';
  return texto;
}

void TNFSeW_SP::GerarRPS() {
  const TNFSe& nota = *NFSe;
  const TDadosServico& servico = nota.Servico;
  const TValores& v = servico.Valores;
  Gerador.Prefixo.clear();
  Gerador.wGrupo("RPS");
  Gerador.wCampo(tcStr, "", "Assinatura", 1, 2000, 1, nota.Assinatura, "");
  Gerador.wGrupo("ChaveRPS");
  // The registration as the signature writes it: zero-padded to eight digits (never cut).
  const std::string inscricao = rtl::Trim(nota.Prestador.InscricaoMunicipal);
  Gerador.wCampo(tcStr, "", "InscricaoPrestador", 1, 11, 1,
                 inscricao.size() < 8 ? foundation::PreencherComZeros(inscricao, 8) : inscricao, "");
  Gerador.wCampo(tcStr, "", "SerieRPS", 1, 2, 1, nota.IdentificacaoRps.Serie, "");
  Gerador.wCampo(tcStr, "", "NumeroRPS", 1, 12, 1, nota.IdentificacaoRps.Numero, "Numero do RPS");
  Gerador.wGrupo("/ChaveRPS");
  Gerador.wCampo(tcStr, "", "TipoRPS", 1, 5, 1, SpTipoRps(nota.IdentificacaoRps.Tipo), "");
  // The note's emission date: an RPS that only has its RPS date carries an empty one.
  Gerador.wCampo(tcDat, "", "DataEmissao", 1, 10, 1, rtl::Variant::FromDateTime(nota.DataEmissao), "");
  Gerador.wCampo(tcStr, "", "StatusRPS", 1, 1, 1, SpStatus(nota.Status), "");
  Gerador.wCampo(tcStr, "", "TributacaoRPS", 1, 1, 1, TributacaoRPSNFSeParaLetra(nota.TipoTributacaoRPS), "");
  Gerador.wCampo(tcDe2, "", "ValorServicos", 1, 15, 1, SpValor(v.ValorServicos), "");
  Gerador.wCampo(tcDe2, "", "ValorDeducoes", 1, 15, 1, SpValor(v.ValorDeducoes), "");
  Gerador.wCampo(tcDe2, "", "ValorPIS", 1, 15, 0, SpValor(v.ValorPis), "");
  Gerador.wCampo(tcDe2, "", "ValorCOFINS", 1, 15, 0, SpValor(v.ValorCofins), "");
  Gerador.wCampo(tcDe2, "", "ValorINSS", 1, 15, 0, SpValor(v.ValorInss), "");
  Gerador.wCampo(tcDe2, "", "ValorIR", 1, 15, 0, SpValor(v.ValorIr), "");
  Gerador.wCampo(tcDe2, "", "ValorCSLL", 1, 15, 0, SpValor(v.ValorCsll), "");
  Gerador.wCampo(tcStr, "", "CodigoServico", 1, 5, 1, SpDigitos(servico.ItemListaServico), "");
  Gerador.wCampo(tcStr, "", "AliquotaServicos", 1, 6, 1, TextoAliquota(), "");
  Gerador.wCampo(tcStr, "", "ISSRetido", 1, 5, 1, SpIssRetido(v.IssRetido), "");
  GerarTomador();
  GerarIntermediario();
  Gerador.wCampo(tcStr, "", "Discriminacao", 1, 2000, 1, servico.Discriminacao, "");
  Gerador.wCampo(tcDe2, "", "ValorCargaTributaria", 1, 15, 0, SpValor(servico.ValorCargaTributaria), "");
  Gerador.wCampo(tcDe4, "", "PercentualCargaTributaria", 1, 5, 0, SpValor(servico.PercentualCargaTributaria), "");
  Gerador.wCampo(tcStr, "", "FonteCargaTributaria", 1, 10, 0, servico.FonteCargaTributaria, "");
  Gerador.wCampo(tcStr, "", "CodigoCEI", 1, 12, 0, nota.ConstrucaoCivil.nCei, "");
  Gerador.wCampo(tcStr, "", "MatriculaObra", 1, 12, 0, nota.ConstrucaoCivil.nMatri, "");
  // The layout's schema takes the municipality of the service before the encapsulation number.
  if (sp::kMunicipioPrestacao.Contem(Provedor) && nota.TipoTributacaoRPS != ttTribnoMun &&
      nota.TipoTributacaoRPS != ttTribnoMunIsento) {
    Gerador.wCampo(tcStr, "", "MunicipioPrestacao", 1, 7, 0, std::to_string(servico.MunicipioIncidencia), "");
  }
  Gerador.wCampo(tcStr, "", "NumeroEncapsulamento", 1, 12, 0, nota.ConstrucaoCivil.nNumeroEncapsulamento, "");
  Gerador.wGrupo("/RPS");
}

void TNFSeW_SP::GerarTomador() {
  const TDadosTomador& tomador = NFSe->Tomador;
  const TEndereco& e = tomador.Endereco;
  const std::string documento = SpDigitos(tomador.IdentificacaoTomador.CpfCnpj);
  if (!documento.empty()) {
    Gerador.wGrupo("CPFCNPJTomador");
    Gerador.wCampoCNPJCPF("", "", documento, true, true);
    Gerador.wGrupo("/CPFCNPJTomador");
  }
  Gerador.wCampo(tcStr, "", "InscricaoMunicipalTomador", 1, 8, 0,
                 SpDigitos(tomador.IdentificacaoTomador.InscricaoMunicipal), "");
  Gerador.wCampo(tcStr, "", "InscricaoEstadualTomador", 1, 19, 0,
                 SpDigitos(tomador.IdentificacaoTomador.InscricaoEstadual), "");
  Gerador.wCampo(tcStr, "", "RazaoSocialTomador", 1, 75, 0, tomador.RazaoSocial, "");
  Gerador.wGrupo("EnderecoTomador");
  Gerador.wCampo(tcStr, "", "TipoLogradouro", 0, 10, 0, e.TipoLogradouro, "");
  Gerador.wCampo(tcStr, "", "Logradouro", 1, 50, 0, e.Endereco, "");
  Gerador.wCampo(tcStr, "", "NumeroEndereco", 1, 9, 0, e.Numero, "");
  Gerador.wCampo(tcStr, "", "ComplementoEndereco", 1, 30, 0, e.Complemento, "");
  Gerador.wCampo(tcStr, "", "Bairro", 1, 50, 0, e.Bairro, "");
  Gerador.wCampo(tcStr, "", "Cidade", 1, 10, 0, e.CodigoMunicipio, "");
  Gerador.wCampo(tcStr, "", "UF", 1, 2, 0, e.UF, "");
  Gerador.wCampo(tcStr, "", "CEP", 1, 8, 0, SpDigitos(e.CEP), "");
  Gerador.wGrupo("/EnderecoTomador");
  Gerador.wCampo(tcStr, "", "EmailTomador", 1, 75, 0, tomador.Contato.Email, "");
}

void TNFSeW_SP::GerarIntermediario() {
  const TIdentificacaoIntermediarioServico& i = NFSe->IntermediarioServico;
  const std::string documento = SpDigitos(i.CpfCnpj);
  if (documento.empty()) return;
  Gerador.wGrupo("CPFCNPJIntermediario");
  Gerador.wCampoCNPJCPF("", "", documento, true, true);
  Gerador.wGrupo("/CPFCNPJIntermediario");
  Gerador.wCampo(tcStr, "", "InscricaoMunicipalIntermediario", 1, 8, 0, SpDigitos(i.InscricaoMunicipal), "");
  Gerador.wCampo(tcStr, "", "ISSRetidoIntermediario", 1, 5, 0, SpIssRetido(i.IssRetido), "");
  Gerador.wCampo(tcStr, "", "EmailIntermediario", 1, 75, 0, i.EMail, "");
}

}  // namespace orvo::nfse_legacy
