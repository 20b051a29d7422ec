#include "nfse_legacy/escrita/pnfs_nfse_w_infisc.h"

#include <string>
#include <string_view>

#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/municipios/municipios_nfse.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// The issuer municipality whose 1.1 notes carry no environment, form and global-contract codes.
constexpr std::string_view kInfiscWMunicipioSemAmbiente = "4308607";
// The payment place the layout spells "City-UF" for its one municipality that takes it so.
constexpr int32_t kInfiscWCodigoCampoBom = 4303905;
constexpr std::string_view kInfiscWPracaCampoBom = "Campo Bom-RS";
// Free text of 1.00 goes into one element of this many characters; 1.1 cuts it in pieces.
constexpr int kInfiscWTamanhoXinf = 100;
constexpr int kInfiscWTamanhoInfAdic = 250;
constexpr const char* kInfiscWDescricaoData = "Data de emissão";

rtl::Variant InfiscWValor(Currency valor) { return rtl::Variant(valor.ToDouble()); }

// The IBGE table's answer for a code held as text: "City/UF", empty for a text that is no number
// or a code the table lacks.
std::string InfiscWCidadeUF(const std::string& codigo) {
  int32_t numero = 0;
  if (!rtl::TryStrToInt(codigo, numero)) numero = 0;
  return CodigoIBGEParaCidadeNFSe(numero);
}

// The city name of a code without its "/UF".
std::string InfiscWCidade(const std::string& codigo) {
  const std::string cidade = InfiscWCidadeUF(codigo);
  return cidade.substr(0, cidade.find('/'));
}

// "regimeTrib": 2 for micro and small companies, 3 for real or presumed profit (the normal regime),
// 1 for the Simples Nacional. The layout has no code for the other special regimes nor for none: a
// company in one of them, or in none, is in the Simples Nacional when it opts for it and in the
// normal regime when it does not. It is never declared Simples Nacional to the city without
// opting for it.
const char* InfiscWRegime(TnfseRegimeEspecialTributacao regime, TnfseSimNao optante_simples) {
  switch (regime) {
    case retMicroempresarioEmpresaPP: return "2";
    case retLucroReal:
    case retLucroPresumido: return "3";
    case retSimplesNacional: return "1";
    default: return optante_simples == snSim ? "1" : "3";
  }
}

// Characters 31 to 39 of the access key; a shorter key gives what it has from 31 on, or nothing.
std::string InfiscWCodigoDaChave(const std::string& chave) { return rtl::Utf8Copy(chave, 31, 9); }

// Layout 1.1's numeric code of the access key (a positive number of up to nine digits the issuer
// chooses): the key's own where the note has one, else the RPS number's last nine digits, which
// tell the issuer's RPS apart as the code must.
std::string InfiscWCodigoNumerico(const TNFSe& nota) {
  if (const std::string codigo = InfiscWCodigoDaChave(nota.ChaveNFSe); !codigo.empty()) return codigo;
  const std::string digitos = foundation::FiltrarDigitos(nota.IdentificacaoRps.Numero);
  return digitos.size() > 9 ? digitos.substr(digitos.size() - 9) : digitos;
}

// "hh:mm" of the issue, always with ":" whatever the host or the program's settings say.
std::string InfiscWHora(TDateTime data) { return rtl::FormatDateTime("hh:nn", data, rtl::BrazilianFormatSettings()); }
std::string InfiscWDia(TDateTime data) {
  return rtl::FormatDateTime("yyyy-mm-dd", data, rtl::BrazilianFormatSettings());
}

}  // namespace

std::string TNFSeW_Infisc::ObterNomeArquivo() { return foundation::FiltrarDigitos(Nota().InfID.ID) + ".xml"; }

bool TNFSeW_Infisc::GerarXml() {
  TNFSe& nota = Nota();
  Gerador.ListaDeAlertas.Clear();
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Prefixo = Prefixo4;
  Gerador.Opcoes.QuebraLinha = QuebradeLinha;
  // The layout describes the NFS-e itself: its number identifies the note.
  nota.InfID.ID = nota.Numero;

  if (VersaoNFSe == ve100) {
    GerarXmlV100();
  } else {
    GerarXmlV11();
  }

  Gerador.gtAjustarRegistros(nota.InfID.ID);
  return Gerador.ListaDeAlertas.Count() == 0;
}

// The taker's document: CPF when it holds exactly 11 characters as stored, CNPJ otherwise (so a
// CPF kept with its dots and dash goes as CNPJ).
void TNFSeW_Infisc::GerarDocumentoTomador(const std::string& documento) {
  if (rtl::Utf8Length(documento) == 11) {
    Gerador.wCampo(tcStr, "", "CPF", 1, 11, 1, documento, "");
  } else {
    Gerador.wCampo(tcStr, "", "CNPJ", 1, 14, 1, documento, "");
  }
}

// ---- Layout 1.00 --------------------------------------------------------------------------

void TNFSeW_Infisc::GerarXmlV100() {
  const TNFSe& nota = *NFSe;
  Gerador.wGrupo("NFS-e");
  Gerador.wGrupo("infNFSe versao=\"1.00\"");
  GerarIdV100();
  GerarEmitV100();
  GerarTomadorV100();
  if (nota.EmpreitadaGlobal == EgConstrucaoCivil) GerarDadosDaObra();
  if (!nota.Transportadora.xCpfCnpjTrans.empty()) GerarTransportadora();
  GerarItensV100();
  GerarTotalV100();
  if (nota.CondicaoPagamento.Parcelas.Count() > 0) GerarCobrancaV100();
  if (!rtl::Trim(nota.OutrasInformacoes).empty()) {
    Gerador.wGrupo("Observacoes");
    Gerador.wCampo(tcStr, "", "xinf", 1, 100, 1, rtl::Utf8Copy(nota.OutrasInformacoes, 1, kInfiscWTamanhoXinf), "");
    Gerador.wGrupo("/Observacoes");
  }
  Gerador.wGrupo("/infNFSe");
  Gerador.wGrupo("/NFS-e");
}

void TNFSeW_Infisc::GerarIdV100() {
  const TNFSe& nota = *NFSe;
  Gerador.wGrupo("Id");
  Gerador.wCampo(tcStr, "", "cNFS-e", 1, 9, 1, InfiscWCodigoDaChave(nota.ChaveNFSe), "");
  Gerador.wCampo(tcStr, "", "natOp", 1, 50, 1, NaturezaOperacaoNFSeParaTexto(nota.NaturezaOperacao), "");
  Gerador.wCampo(tcStr, "", "mod", 1, 2, 1, nota.ModeloNFSe, "");
  Gerador.wCampo(tcStr, "", "serie", 1, 3, 1, nota.SeriePrestacao, "");
  Gerador.wCampo(tcStr, "", "nNFS-e", 1, 9, 1, nota.Numero, "");
  Gerador.wCampo(tcStr, "", "dEmi", 1, 10, 1, InfiscWDia(nota.DataEmissao), "");
  Gerador.wCampo(tcStr, "", "hEmi", 1, 10, 1, InfiscWHora(nota.DataEmissao), "");
  Gerador.wCampo(tcStr, "", "tpNF", 1, 1, 1, "1", "");
  Gerador.wCampo(tcStr, "", "cMunFG", 1, 7, 1, nota.Servico.CodigoMunicipio, "");
  Gerador.wCampo(tcStr, "", "refNF", 1, 39, 1, nota.ChaveNFSe, "");
  Gerador.wCampo(tcStr, "", "tpEmis", 1, 1, 1, TipoEmissaoNFSeParaLetra(nota.TipoEmissao), "");
  Gerador.wCampo(tcStr, "", "anulada", 1, 1, 1, "N", "");
  Gerador.wGrupo("/Id");
}

void TNFSeW_Infisc::GerarEmitV100() {
  const TNFSe& nota = *NFSe;
  const TDadosPrestador& p = nota.PrestadorServico;
  const TEndereco& e = p.Endereco;
  Gerador.wGrupo("emit");
  Gerador.wCampo(tcStr, "", "CNPJ", 1, 14, 1, nota.Prestador.Cnpj, "");
  Gerador.wCampo(tcStr, "", "xNome", 1, 100, 1, p.RazaoSocial, "");
  Gerador.wCampo(tcStr, "", "xFant", 1, 60, 1, p.NomeFantasia, "");
  Gerador.wCampo(tcStr, "", "IM", 1, 15, 1, nota.Prestador.InscricaoMunicipal, "");
  Gerador.wGrupo("end");
  Gerador.wCampo(tcStr, "", "xLgr", 1, 100, 1, e.Endereco, "");
  Gerador.wCampo(tcStr, "", "nro", 1, 15, 1, e.Numero, "");
  Gerador.wCampo(tcStr, "", "xCpl", 1, 100, 1, e.Complemento, "");
  Gerador.wCampo(tcStr, "", "xBairro", 1, 100, 1, e.Bairro, "");
  Gerador.wCampo(tcStr, "", "cMun", 1, 7, 1, e.CodigoMunicipio, "");
  Gerador.wCampo(tcStr, "", "xMun", 1, 60, 1, InfiscWCidade(e.CodigoMunicipio), "");
  Gerador.wCampo(tcStr, "", "UF", 1, 2, 1, e.UF, "");
  Gerador.wCampo(tcStr, "", "CEP", 1, 8, 1, e.CEP, "");
  Gerador.wCampo(tcInt, "", "cPais", 1, 100, 1, e.CodigoPais, "");
  Gerador.wCampo(tcStr, "", "xPais", 1, 100, 1, e.xPais, "");
  Gerador.wCampo(tcStr, "", "fone", 1, 100, 1, p.Contato.Telefone, "");
  Gerador.wGrupo("/end");
  // Layout 1.00's issuer carries no regime code: its published schema has none (1.1's has).
  Gerador.wGrupo("/emit");
}

void TNFSeW_Infisc::GerarTomadorV100() {
  const TNFSe& nota = *NFSe;
  const TDadosTomador& t = nota.Tomador;
  const TEndereco& e = t.Endereco;
  Gerador.wGrupo("TomS");
  GerarDocumentoTomador(t.IdentificacaoTomador.CpfCnpj);
  Gerador.wCampo(tcStr, "", "xNome", 1, 100, 1, t.RazaoSocial, "");
  Gerador.wGrupo("ender");
  Gerador.wCampo(tcStr, "", "xLgr", 1, 100, 1, e.Endereco, "");
  Gerador.wCampo(tcStr, "", "nro", 1, 15, 1, e.Numero, "");
  Gerador.wCampo(tcStr, "", "xCpl", 1, 100, 1, e.Complemento, "");
  Gerador.wCampo(tcStr, "", "xBairro", 1, 100, 1, e.Bairro, "");
  Gerador.wCampo(tcStr, "", "cMun", 1, 7, 1, e.CodigoMunicipio, "");
  Gerador.wCampo(tcStr, "", "xMun", 1, 60, 1, InfiscWCidadeUF(e.CodigoMunicipio), "");
  Gerador.wCampo(tcStr, "", "UF", 1, 2, 1, e.UF, "");
  Gerador.wCampo(tcStr, "", "CEP", 1, 8, 1, e.CEP, "");
  Gerador.wCampo(tcStr, "", "cPais", 1, 4, 1, "1058", "");
  Gerador.wCampo(tcStr, "", "xPais", 1, 100, 1, "Brasil", "");
  Gerador.wCampo(tcStr, "", "fone", 1, 100, 1, t.Contato.Telefone, "");
  Gerador.wGrupo("/ender");
  Gerador.wCampo(tcStr, "", "xEmail", 1, 100, 1, t.Contato.Email, "");
  Gerador.wCampo(tcStr, "", "IM", 1, 15, 1, t.IdentificacaoTomador.InscricaoMunicipal, "");
  const int32_t praca = nota.Servico.MunicipioIncidencia;
  if (praca != 0) {
    const std::string texto =
        praca == kInfiscWCodigoCampoBom ? std::string(kInfiscWPracaCampoBom) : CodigoIBGEParaCidadeNFSe(praca);
    Gerador.wCampo(tcStr, "", "Praca", 1, 60, 1, texto, "");
  }
  Gerador.wGrupo("/TomS");
}

void TNFSeW_Infisc::GerarItensV100() {
  const TNFSe& nota = *NFSe;
  const TDadosServico& servico = nota.Servico;
  // A Simples Nacional company writes its ISS even when zero; any other leaves a zero out.
  const int16_t ocorrenciaIss =
      nota.RegimeEspecialTributacao == retSimplesNacional || nota.OptanteSimplesNacional == snSim ? 1 : 0;
  dTotBCISS = Currency();
  dTotISS = Currency();
  int posicao = 0;
  for (const TItemServicoCollectionItem* itemPtr : servico.ItemServico) {
    const TItemServicoCollectionItem& item = *itemPtr;
    ++posicao;
    std::string descricao = item.Descricao;
    if (!servico.ItemListaServico.empty()) descricao += " (Class.: " + servico.ItemListaServico + ")";

    Gerador.wGrupo("det");
    Gerador.wCampo(tcStr, "", "nItem", 1, 2, 1, std::to_string(posicao), "");
    Gerador.wGrupo("serv");
    Gerador.wCampo(tcStr, "", "cServ", 1, 2, 1, item.CodServ, "");
    Gerador.wCampo(tcStr, "", "xServ", 1, 120, 1, descricao, "");
    Gerador.wCampo(tcStr, "", "uTrib", 1, 6, 1, "UN", "");
    Gerador.wCampo(tcDe2, "", "qTrib", 1, 15, 1, InfiscWValor(item.Quantidade), "");
    Gerador.wCampo(tcDe3, "", "vUnit", 1, 15, 1, InfiscWValor(item.ValorUnitario), "");
    Gerador.wCampo(tcDe2, "", "vServ", 1, 15, 0, InfiscWValor(item.ValorServicos), "");
    Gerador.wCampo(tcDe2, "", "vDesc", 1, 15, 0, InfiscWValor(item.DescontoIncondicionado), "");
    Gerador.wCampo(tcDe2, "", "vBCISS", 1, 15, ocorrenciaIss, InfiscWValor(item.BaseCalculo), "");
    Gerador.wCampo(tcDe2, "", "pISS", 1, 15, ocorrenciaIss, rtl::Variant(item.Aliquota), "");
    Gerador.wCampo(tcDe2, "", "vISS", 1, 15, ocorrenciaIss, InfiscWValor(item.ValorIss), "");
    if (item.ValorInss > Currency()) {
      Gerador.wCampo(tcDe2, "", "vRetINSS", 1, 15, 1, InfiscWValor(item.ValorInss), "");
    }
    if (item.ValorIr > Currency()) {
      Gerador.wCampo(tcStr, "", "xRetIRF", 1, 100, 1, "Retenção IRRF", "");
      Gerador.wCampo(tcDe2, "", "vRetIRF", 1, 15, 1, InfiscWValor(item.ValorIr), "");
    }
    if (item.ValorPis > Currency()) {
      Gerador.wCampo(tcStr, "", "xRetLei10833-PIS-PASEP", 1, 100, 1, "Retenção PIS", "");
      Gerador.wCampo(tcDe2, "", "vRetLei10833-PIS-PASEP", 1, 15, 1, InfiscWValor(item.ValorPis), "");
    }
    if (item.ValorCofins > Currency()) {
      Gerador.wCampo(tcStr, "", "xRetLei10833-COFINS", 1, 100, 1, "Retenção COFINS", "");
      Gerador.wCampo(tcDe2, "", "vRetLei10833-COFINS", 1, 15, 1, InfiscWValor(item.ValorCofins), "");
    }
    if (item.ValorCsll > Currency()) {
      Gerador.wCampo(tcStr, "", "xRetLei10833-CSLL", 1, 100, 1, "Retenção CSLL", "");
      Gerador.wCampo(tcDe2, "", "vRetLei10833-CSLL", 1, 15, 1, InfiscWValor(item.ValorCsll), "");
    }
    Gerador.wGrupo("/serv");
    if (item.ValorISSST > Currency()) {
      Gerador.wGrupo("ISSST");
      Gerador.wCampo(tcDe2, "", "vISSST", 1, 15, 0, InfiscWValor(item.ValorISSST), "");
      Gerador.wGrupo("/ISSST");
    }
    Gerador.wGrupo("/det");
    dTotBCISS += item.BaseCalculo;
    dTotISS += item.ValorIss;
  }
}

void TNFSeW_Infisc::GerarTotalV100() {
  const TValores& v = NFSe->Servico.Valores;
  Gerador.wGrupo("total");
  Gerador.wCampo(tcDe2, "", "vServ", 1, 15, 0, InfiscWValor(v.ValorServicos), "");
  Gerador.wCampo(tcDe2, "", "vDesc", 1, 15, 0, InfiscWValor(v.DescontoIncondicionado), "");
  Gerador.wCampo(tcDe2, "", "vtNF", 1, 15, 1, InfiscWValor(v.ValorLiquidoNfse), "");
  Gerador.wCampo(tcDe2, "", "vtLiq", 1, 15, 1, InfiscWValor(v.ValorLiquidoNfse), "");
  if (v.ValorIr + v.ValorPis + v.ValorCofins + v.ValorCsll + v.ValorInss > Currency()) {
    Gerador.wGrupo("Ret");
    if (v.ValorIr > Currency()) {
      Gerador.wCampo(tcStr, "", "xRetIRF", 1, 100, 1, "Retenção IRRF", "");
      Gerador.wCampo(tcDe2, "", "vRetIRF", 1, 15, 1, InfiscWValor(v.ValorIr), "");
    }
    if (v.ValorPis > Currency()) {
      Gerador.wCampo(tcStr, "", "xRetLei10833-PIS-PASEP", 1, 100, 1, "Retenção PIS", "");
      Gerador.wCampo(tcDe2, "", "vRetLei10833-PIS-PASEP", 1, 15, 1, InfiscWValor(v.ValorPis), "");
    }
    if (v.ValorCofins > Currency()) {
      Gerador.wCampo(tcStr, "", "xRetLei10833-COFINS", 1, 100, 1, "Retenção COFINS", "");
      Gerador.wCampo(tcDe2, "", "vRetLei10833-COFINS", 1, 15, 1, InfiscWValor(v.ValorCofins), "");
    }
    if (v.ValorCsll > Currency()) {
      Gerador.wCampo(tcStr, "", "xRetLei10833-CSLL", 1, 100, 1, "Retenção CSLL", "");
      Gerador.wCampo(tcDe2, "", "vRetLei10833-CSLL", 1, 15, 1, InfiscWValor(v.ValorCsll), "");
    }
    if (v.ValorInss > Currency()) {
      Gerador.wCampo(tcStr, "", "xRetINSS", 1, 100, 1, "Retenção INSS", "");
      Gerador.wCampo(tcDe2, "", "vRetINSS", 1, 15, 1, InfiscWValor(v.ValorInss), "");
    }
    Gerador.wGrupo("/Ret");
  }
  Gerador.wGrupo("ISS");
  Gerador.wCampo(tcDe2, "", "vBCISS", 1, 15, 0, InfiscWValor(dTotBCISS), "");
  Gerador.wCampo(tcDe2, "", "vISS", 1, 15, 0, InfiscWValor(dTotISS), "");
  Gerador.wCampo(tcDe2, "", "vSTISS", 1, 15, 0, InfiscWValor(v.ValorIssRetido), "");
  Gerador.wGrupo("/ISS");
  Gerador.wGrupo("/total");
}

void TNFSeW_Infisc::GerarCobrancaV100() {
  Gerador.wGrupo("cobr");
  for (const TParcelasCollectionItem* parcela : NFSe->CondicaoPagamento.Parcelas) {
    Gerador.wGrupo("dup");
    Gerador.wCampo(tcStr, "", "nDup", 1, 9, 1, std::to_string(parcela->Parcela), "");
    Gerador.wCampo(tcDat, "", "dVenc", 1, 15, 1, rtl::Variant::FromDateTime(parcela->DataVencimento),
                   kInfiscWDescricaoData);
    Gerador.wCampo(tcDe2, "", "vDup", 1, 15, 1, InfiscWValor(parcela->Valor), "");
    Gerador.wCampo(tcStr, "", "bBol", 1, 1, 1, "2", "");
    Gerador.wGrupo("/dup");
  }
  Gerador.wGrupo("/cobr");
}

// ---- Groups of both versions --------------------------------------------------------------

void TNFSeW_Infisc::GerarDadosDaObra() {
  const TDadosConstrucaoCivil& o = NFSe->ConstrucaoCivil;
  Gerador.wGrupo("dadosDaObra");
  Gerador.wCampo(tcStr, "", "xLogObra", 1, 100, 1, o.LogradouroObra, "");
  Gerador.wCampo(tcStr, "", "xComplObra", 1, 100, 1, o.ComplementoObra, "");
  Gerador.wCampo(tcStr, "", "vNumeroObra", 1, 6, 1, o.NumeroObra, "");
  Gerador.wCampo(tcStr, "", "xBairroObra", 1, 100, 1, o.BairroObra, "");
  Gerador.wCampo(tcStr, "", "xCepObra", 1, 8, 1, o.CEPObra, "");
  Gerador.wCampo(tcStr, "", "cCidadeObra", 1, 7, 1, o.CodigoMunicipioObra, "");
  Gerador.wCampo(tcStr, "", "xCidadeObra", 1, 60, 1, InfiscWCidade(o.CodigoMunicipioObra), "");
  Gerador.wCampo(tcStr, "", "xUfObra", 1, 2, 1, o.UFObra, "");
  Gerador.wCampo(tcInt, "", "cPaisObra", 1, 100, 1, o.CodigoPaisObra, "");
  Gerador.wCampo(tcStr, "", "xPaisObra", 1, 100, 1, o.xPaisObra, "");
  Gerador.wCampo(tcStr, "", "numeroArt", 1, 12, 0, o.Art, "");
  Gerador.wCampo(tcStr, "", "numeroCei", 1, 12, 0, o.nCei, "");
  Gerador.wCampo(tcStr, "", "numeroProj", 1, 15, 0, o.nProj, "");
  Gerador.wCampo(tcStr, "", "numeroMatri", 1, 15, 0, o.nMatri, "");
  Gerador.wGrupo("/dadosDaObra");
}

void TNFSeW_Infisc::GerarTransportadora() {
  const TDadosTransportadora& t = NFSe->Transportadora;
  Gerador.wGrupo("transportadora");
  Gerador.wCampo(tcStr, "", "xNomeTrans", 1, 100, 1, t.xNomeTrans, "");
  Gerador.wCampo(tcStr, "", "xCpfCnpjTrans", 1, 14, 1, t.xCpfCnpjTrans, "");
  Gerador.wCampo(tcStr, "", "xInscEstTrans", 1, 15, 1, t.xInscEstTrans, "");
  Gerador.wCampo(tcStr, "", "xPlacaTrans", 1, 7, 1, t.xPlacaTrans, "");
  Gerador.wCampo(tcStr, "", "xEndTrans", 1, 100, 1, t.xEndTrans, "");
  Gerador.wCampo(tcInt, "", "cMunTrans", 1, 7, 1, t.cMunTrans, "");
  Gerador.wCampo(tcStr, "", "xMunTrans", 1, 60, 1, t.xMunTrans, "");
  Gerador.wCampo(tcStr, "", "xUfTrans", 1, 2, 1, t.xUFTrans, "");
  Gerador.wCampo(tcInt, "", "cPaisTrans", 1, 4, 1, t.cPaisTrans, "");
  Gerador.wCampo(tcStr, "", "xPaisTrans", 1, 100, 1, t.xPaisTrans, "");
  Gerador.wCampo(tcInt, "", "vTipoFreteTrans", 1, 1, 1, FreteNFSeParaTexto(t.vTipoFreteTrans), "");
  Gerador.wGrupo("/transportadora");
}

// ---- Layout 1.1 ---------------------------------------------------------------------------

void TNFSeW_Infisc::GerarXmlV11() {
  const TNFSe& nota = *NFSe;
  Gerador.wGrupo("NFS-e");
  Gerador.wGrupo("infNFSe versao=\"1.1\"");
  GerarIdV11();
  GerarPrestadorV11();
  GerarTomadorV11();
  if (nota.EmpreitadaGlobal == EgConstrucaoCivil) GerarDadosDaObra();
  if (!nota.Transportadora.xCpfCnpjTrans.empty()) GerarTransportadora();
  GerarItensV11();
  if (nota.Despesa.Count() > 0) GerarDespesasV11();
  GerarTotalV11();
  if (nota.CondicaoPagamento.Parcelas.Count() > 0) GerarFaturasV11();
  Gerador.wCampo(tcStr, "", "infAdicLT", 1, 100, 1, std::to_string(nota.Servico.MunicipioIncidencia), "");
  GerarInformacoesAdicionaisV11();
  Gerador.wGrupo("/infNFSe");
  Gerador.wGrupo("/NFS-e");
}

void TNFSeW_Infisc::GerarIdV11() {
  const TNFSe& nota = *NFSe;
  Gerador.wGrupo("Id");
  Gerador.wCampo(tcStr, "", "cNFS-e", 1, 9, 1, InfiscWCodigoNumerico(nota), "");
  Gerador.wCampo(tcStr, "", "mod", 1, 2, 1, nota.ModeloNFSe, "");
  Gerador.wCampo(tcStr, "", "serie", 1, 3, 1, nota.SeriePrestacao, "");
  Gerador.wCampo(tcStr, "", "nNFS-e", 1, 9, 1, nota.Numero, "");
  Gerador.wCampo(tcStr, "", "dEmi", 1, 10, 1, InfiscWDia(nota.DataEmissao), "");
  Gerador.wCampo(tcStr, "", "hEmi", 1, 10, 1, InfiscWHora(nota.DataEmissao), "");
  Gerador.wCampo(tcStr, "", "tpNF", 1, 1, 1, "1", "");
  Gerador.wCampo(tcStr, "", "refNF", 1, 39, 1, nota.ChaveNFSe, "");
  Gerador.wCampo(tcStr, "", "tpEmis", 1, 1, 1, TipoEmissaoNFSeParaLetra(nota.TipoEmissao), "");
  Gerador.wCampo(tcStr, "", "cancelada", 1, 1, 1, SimNaoNFSeParaLetra(nota.Cancelada), "");
  Gerador.wCampo(tcStr, "", "canhoto", 1, 1, 1, CanhotoNFSeParaTexto(nota.Canhoto), "");
  if (nota.PrestadorServico.Endereco.CodigoMunicipio != kInfiscWMunicipioSemAmbiente) {
    Gerador.wCampo(tcStr, "", "ambienteEmi", 1, 1, 1, SimNaoNFSeParaTexto(nota.Producao), "");
    Gerador.wCampo(tcStr, "", "formaEmi", 1, 1, 1, "2", "");
    Gerador.wCampo(tcStr, "", "empreitadaGlobal", 1, 1, 1, EmpreitadaGlobalNFSeParaTexto(nota.EmpreitadaGlobal),
                   "");
  }
  Gerador.wGrupo("/Id");
}

void TNFSeW_Infisc::GerarPrestadorV11() {
  const TNFSe& nota = *NFSe;
  const TDadosPrestador& p = nota.PrestadorServico;
  const TEndereco& e = p.Endereco;
  Gerador.wGrupo("prest");
  Gerador.wCampo(tcStr, "", "CNPJ", 1, 14, 1, nota.Prestador.Cnpj, "");
  Gerador.wCampo(tcStr, "", "xNome", 1, 100, 1, p.RazaoSocial, "");
  Gerador.wCampo(tcStr, "", "xFant", 1, 60, 1, p.NomeFantasia, "");
  Gerador.wCampo(tcStr, "", "IM", 1, 15, 1, nota.Prestador.InscricaoMunicipal, "");
  Gerador.wCampo(tcStr, "", "xEmail", 1, 50, 1, p.Contato.Email, "");
  Gerador.wGrupo("end");
  Gerador.wCampo(tcStr, "", "xLgr", 1, 100, 1, e.Endereco, "");
  Gerador.wCampo(tcStr, "", "nro", 1, 15, 1, e.Numero, "");
  Gerador.wCampo(tcStr, "", "xBairro", 1, 100, 1, e.Bairro, "");
  Gerador.wCampo(tcStr, "", "cMun", 1, 7, 1, e.CodigoMunicipio, "");
  Gerador.wCampo(tcStr, "", "xMun", 1, 60, 1, InfiscWCidade(e.CodigoMunicipio), "");
  Gerador.wCampo(tcStr, "", "UF", 1, 2, 1, e.UF, "");
  Gerador.wCampo(tcStr, "", "CEP", 1, 8, 1, e.CEP, "");
  Gerador.wCampo(tcInt, "", "cPais", 1, 100, 1, e.CodigoPais, "");
  Gerador.wCampo(tcStr, "", "xPais", 1, 100, 1, e.xPais, "");
  Gerador.wGrupo("/end");
  Gerador.wCampo(tcStr, "", "fone", 1, 100, 1, p.Contato.Telefone, "");
  Gerador.wCampo(tcStr, "", "IE", 1, 15, 1, nota.Prestador.InscricaoEstadual, "");
  Gerador.wCampo(tcStr, "", "regimeTrib", 1, 1, 1, InfiscWRegime(nota.RegimeEspecialTributacao, nota.OptanteSimplesNacional), "");
  Gerador.wGrupo("/prest");
}

void TNFSeW_Infisc::GerarTomadorV11() {
  const TDadosTomador& t = NFSe->Tomador;
  const TEndereco& e = t.Endereco;
  Gerador.wGrupo("TomS");
  GerarDocumentoTomador(t.IdentificacaoTomador.CpfCnpj);
  Gerador.wCampo(tcStr, "", "xNome", 1, 100, 1, t.RazaoSocial, "");
  Gerador.wGrupo("ender");
  Gerador.wCampo(tcStr, "", "xLgr", 1, 100, 1, e.Endereco, "");
  Gerador.wCampo(tcStr, "", "nro", 1, 15, 1, e.Numero, "");
  Gerador.wCampo(tcStr, "", "xCpl", 1, 100, 1, e.Complemento, "");
  Gerador.wCampo(tcStr, "", "xBairro", 1, 100, 1, e.Bairro, "");
  Gerador.wCampo(tcStr, "", "cMun", 1, 7, 1, e.CodigoMunicipio, "");
  Gerador.wCampo(tcStr, "", "xMun", 1, 60, 1, InfiscWCidade(e.CodigoMunicipio), "");
  Gerador.wCampo(tcStr, "", "UF", 1, 2, 1, e.UF, "");
  Gerador.wCampo(tcStr, "", "CEP", 1, 8, 1, e.CEP, "");
  Gerador.wCampo(tcInt, "", "cPais", 1, 100, 1, e.CodigoPais, "");
  Gerador.wCampo(tcStr, "", "xPais", 1, 100, 1, e.xPais, "");
  Gerador.wGrupo("/ender");
  Gerador.wCampo(tcStr, "", "xEmail", 1, 100, 0, t.Contato.Email, "");
  Gerador.wCampo(tcStr, "", "IE", 1, 15, 1, t.IdentificacaoTomador.InscricaoEstadual, "");
  Gerador.wCampo(tcStr, "", "IM", 1, 15, 1, t.IdentificacaoTomador.InscricaoMunicipal, "");
  Gerador.wCampo(tcStr, "", "fone", 1, 100, 0, t.Contato.Telefone, "");
  Gerador.wGrupo("/TomS");
}

void TNFSeW_Infisc::GerarItensV11() {
  const TNFSe& nota = *NFSe;
  const TDadosServico& servico = nota.Servico;
  const TnfseSituacaoTributaria retido = servico.Valores.IssRetido;
  // Here the Simples Nacional leaves a zero ISS out and every other regime writes it.
  const int16_t ocorrenciaIss = nota.RegimeEspecialTributacao == retSimplesNacional ? 0 : 1;
  const std::string localTributacao = std::to_string(servico.MunicipioIncidencia);
  dTotBCISS = Currency();
  dTotISS = Currency();
  int posicao = 0;
  for (const TItemServicoCollectionItem* itemPtr : servico.ItemServico) {
    const TItemServicoCollectionItem& item = *itemPtr;
    ++posicao;
    Gerador.wGrupo("det");
    Gerador.wCampo(tcStr, "", "nItem", 1, 2, 1, std::to_string(posicao), "");
    Gerador.wGrupo("serv");
    Gerador.wCampo(tcStr, "", "cServ", 1, 2, 1, item.CodServ, "");
    // The service-list item as the number 1.1's schema takes ("01.07" goes as 0107).
    Gerador.wCampo(tcStr, "", "cLCServ", 1, 4, 1, foundation::FiltrarDigitos(item.CodLCServ), "");
    Gerador.wCampo(tcStr, "", "xServ", 1, 120, 1, item.Descricao, "");
    Gerador.wCampo(tcStr, "", "localTributacao", 1, 4, 1, localTributacao, "");
    Gerador.wCampo(tcStr, "", "localVerifResServ", 1, 4, 1, "1", "");
    Gerador.wCampo(tcStr, "", "uTrib", 1, 6, 1, item.Unidade, "");
    Gerador.wCampo(tcDe2, "", "qTrib", 1, 15, 1, InfiscWValor(item.Quantidade), "");
    Gerador.wCampo(tcDe2, "", "vUnit", 1, 15, 1, InfiscWValor(item.ValorUnitario), "");
    Gerador.wCampo(tcDe2, "", "vServ", 1, 15, 0, InfiscWValor(item.ValorServicos), "");
    Gerador.wCampo(tcDe2, "", "vDesc", 1, 15, 0, InfiscWValor(item.DescontoIncondicionado), "");
    Gerador.wCampo(tcDe2, "", "vDed", 1, 15, 0, InfiscWValor(item.vDed), "");
    // The ISS of the item, and its share of the totals, only when the ISS is the provider's own.
    if (retido == stNormal) {
      Gerador.wCampo(tcDe2, "", "vBCISS", 1, 15, ocorrenciaIss, InfiscWValor(item.BaseCalculo), "");
      Gerador.wCampo(tcDe2, "", "pISS", 1, 15, ocorrenciaIss, rtl::Variant(item.Aliquota), "");
      Gerador.wCampo(tcDe2, "", "vISS", 1, 15, ocorrenciaIss, InfiscWValor(item.ValorIss), "");
      dTotBCISS += item.BaseCalculo;
      dTotISS += item.ValorIss;
    }
    if (item.ValorInss > Currency()) {
      Gerador.wCampo(tcDe2, "", "vBCINSS", 1, 15, 1, InfiscWValor(item.vBCINSS), "");
      Gerador.wCampo(tcDe2, "", "pRetINSS", 1, 15, 1, InfiscWValor(item.pRetINSS), "");
      Gerador.wCampo(tcDe2, "", "vRetINSS", 1, 15, 1, InfiscWValor(item.ValorInss), "");
    }
    Gerador.wCampo(tcDe2, "", "vRed", 1, 15, 0, InfiscWValor(item.vRed), "");
    if (item.ValorIr > Currency()) {
      Gerador.wCampo(tcDe2, "", "vBCRetIR", 1, 15, 1, InfiscWValor(item.vBCRetIR), "");
      Gerador.wCampo(tcDe2, "", "pRetIR", 1, 15, 1, InfiscWValor(item.pRetIR), "");
      Gerador.wCampo(tcDe2, "", "vRetIR", 1, 15, 1, InfiscWValor(item.ValorIr), "");
    }
    if (item.ValorCofins > Currency()) {
      Gerador.wCampo(tcDe2, "", "vBCCOFINS", 1, 15, 1, InfiscWValor(item.vBCCOFINS), "");
      Gerador.wCampo(tcDe2, "", "pRetCOFINS", 1, 15, 1, InfiscWValor(item.pRetCOFINS), "");
      Gerador.wCampo(tcDe2, "", "vRetCOFINS", 1, 15, 1, InfiscWValor(item.ValorCofins), "");
    }
    if (item.ValorCsll > Currency()) {
      Gerador.wCampo(tcDe2, "", "vBCCSLL", 1, 15, 1, InfiscWValor(item.vBCCSLL), "");
      Gerador.wCampo(tcDe2, "", "pRetCSLL", 1, 15, 1, InfiscWValor(item.pRetCSLL), "");
      Gerador.wCampo(tcDe2, "", "vRetCSLL", 1, 15, 1, InfiscWValor(item.ValorCsll), "");
    }
    if (item.ValorPis > Currency()) {
      Gerador.wCampo(tcDe2, "", "vBCPISPASEP", 1, 15, 1, InfiscWValor(item.vBCPISPASEP), "");
      Gerador.wCampo(tcDe2, "", "pRetPISPASEP", 1, 15, 1, InfiscWValor(item.pRetPISPASEP), "");
      Gerador.wCampo(tcDe2, "", "vRetPISPASEP", 1, 15, 1, InfiscWValor(item.ValorPis), "");
    }
    Gerador.wGrupo("/serv");
    if (retido == stRetencao) {
      Gerador.wGrupo("ISSST");
      Gerador.wCampo(tcDe2, "", "vBCST", 1, 15, 1, InfiscWValor(item.ValorServicos), "");
      Gerador.wCampo(tcDe2, "", "pISSST", 1, 15, 1, InfiscWValor(item.AlicotaISSST), "");
      Gerador.wCampo(tcDe2, "", "vISSST", 1, 15, 1, InfiscWValor(item.ValorISSST), "");
      Gerador.wGrupo("/ISSST");
    }
    Gerador.wGrupo("/det");
  }
}

void TNFSeW_Infisc::GerarDespesasV11() {
  Gerador.wGrupo("despesas");
  for (const TDespesaCollectionItem* despesa : NFSe->Despesa) {
    Gerador.wGrupo("despesa");
    Gerador.wCampo(tcStr, "", "nItemDesp", 1, 100, 1, despesa->nItemDesp, "");
    Gerador.wCampo(tcStr, "", "xDesp", 1, 100, 1, despesa->xDesp, "");
    Gerador.wCampo(tcDat, "", "dDesp", 1, 15, 1, rtl::Variant::FromDateTime(despesa->dDesp), kInfiscWDescricaoData);
    Gerador.wCampo(tcDe2, "", "vDesp", 1, 15, 1, InfiscWValor(despesa->vDesp), "");
    Gerador.wGrupo("/despesa");
  }
  Gerador.wGrupo("/despesas");
}

void TNFSeW_Infisc::GerarTotalV11() {
  const TNFSe& nota = *NFSe;
  const TValores& v = nota.Servico.Valores;
  Gerador.wGrupo("total");
  Gerador.wCampo(tcDe2, "", "vServ", 1, 15, 0, InfiscWValor(v.ValorServicos), "");
  Gerador.wCampo(tcDe2, "", "vDesc", 1, 15, 0, InfiscWValor(v.DescontoIncondicionado), "");
  Gerador.wCampo(tcDe2, "", "vtNF", 1, 15, 1, InfiscWValor(v.ValorServicos), "");
  Gerador.wCampo(tcDe2, "", "vtLiq", 1, 15, 1, InfiscWValor(v.ValorLiquidoNfse), "");
  if (v.ValorIr + v.ValorPis + v.ValorCofins + v.ValorCsll + v.ValorInss > Currency()) {
    Gerador.wGrupo("Ret");
    Gerador.wCampo(tcDe2, "", "vRetIR", 1, 15, 0, InfiscWValor(v.ValorIr), "");
    Gerador.wCampo(tcDe2, "", "vRetPISPASEP", 1, 15, 0, InfiscWValor(v.ValorPis), "");
    Gerador.wCampo(tcDe2, "", "vRetCOFINS", 1, 15, 0, InfiscWValor(v.ValorCofins), "");
    Gerador.wCampo(tcDe2, "", "vRetCSLL", 1, 15, 0, InfiscWValor(v.ValorCsll), "");
    Gerador.wCampo(tcDe2, "", "vRetINSS", 1, 15, 1, InfiscWValor(v.ValorInss), "");
    Gerador.wGrupo("/Ret");
  }
  if (nota.CondicaoPagamento.Parcelas.Count() > 0) {
    Gerador.wCampo(tcDe2, "", "vtLiqFaturas", 1, 15, 1, InfiscWValor(v.ValorLiquidoNfse), "");
  }
  if (v.ValorDespesasNaoTributaveis > Currency()) {
    Gerador.wCampo(tcDe2, "", "vtDespesas", 1, 15, 1, InfiscWValor(v.ValorDespesasNaoTributaveis), "");
  }
  if (v.IssRetido == stRetencao) {
    Gerador.wGrupo("ISS");
    Gerador.wCampo(tcDe2, "", "vBCSTISS", 1, 15, 1, InfiscWValor(v.ValorServicos), "");
    Gerador.wCampo(tcDe2, "", "vSTISS", 1, 15, 1, InfiscWValor(v.ValorIssRetido), "");
    Gerador.wGrupo("/ISS");
  } else if (v.IssRetido == stNormal) {
    Gerador.wGrupo("ISS");
    Gerador.wCampo(tcDe2, "", "vBCISS", 1, 15, 0, InfiscWValor(dTotBCISS), "");
    Gerador.wCampo(tcDe2, "", "vISS", 1, 15, 0, InfiscWValor(dTotISS), "");
    Gerador.wGrupo("/ISS");
  }
  Gerador.wGrupo("/total");
}

void TNFSeW_Infisc::GerarFaturasV11() {
  Gerador.wGrupo("faturas");
  int posicao = 0;
  for (const TParcelasCollectionItem* parcela : NFSe->CondicaoPagamento.Parcelas) {
    ++posicao;
    Gerador.wGrupo("fat");
    Gerador.wCampo(tcStr, "", "nItem", 1, 15, 1, std::to_string(posicao), "");
    Gerador.wCampo(tcStr, "", "nFat", 1, 15, 1, std::to_string(parcela->Parcela), "");
    Gerador.wCampo(tcDat, "", "dVenc", 1, 15, 1, rtl::Variant::FromDateTime(parcela->DataVencimento),
                   kInfiscWDescricaoData);
    Gerador.wCampo(tcDe2, "", "vFat", 1, 15, 1, InfiscWValor(parcela->Valor), "");
    Gerador.wGrupo("/fat");
  }
  Gerador.wGrupo("/faturas");
}

// The free text in consecutive pieces of 250 characters (never a character cut in two), one
// "infAdic" each; the generator trims each piece like any text.
void TNFSeW_Infisc::GerarInformacoesAdicionaisV11() {
  const std::string& texto = NFSe->OutrasInformacoes;
  const int tamanho = rtl::Utf8Length(texto);
  for (int inicio = 1; inicio <= tamanho; inicio += kInfiscWTamanhoInfAdic) {
    Gerador.wCampo(tcStr, "", "infAdic", 1, 100, 1, rtl::Utf8Copy(texto, inicio, kInfiscWTamanhoInfAdic), "");
  }
}

}  // namespace orvo::nfse_legacy
