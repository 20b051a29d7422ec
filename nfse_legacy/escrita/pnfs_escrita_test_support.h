// nfse_legacy/escrita/pnfs_escrita_test_support.h — what the RPS writer tests share: a note with
// every value the ABRASF layouts write, the schema check of an RPS inside a one-RPS batch of its
// provider, and the well-formedness check of the layouts without a stored schema.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "dfe/security/dfe_ssl.h"
#include "dfe/xml/xml_document.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy::teste {

inline constexpr const char* kNsAbrasf1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

// A note with every group the ABRASF 1.00 layout writes (but the construction work, whose
// element name the published schema spells otherwise).
inline void PreencherNotaCompleta(TNFSe& n) {
  n.IdentificacaoRps.Numero = "123";
  n.IdentificacaoRps.Serie = "A1";
  n.IdentificacaoRps.Tipo = trRPS;
  n.DataEmissao = rtl::EncodeDateTime(2026, 3, 15, 10, 20, 30, 0);
  n.NaturezaOperacao = no1;
  n.RegimeEspecialTributacao = retMicroempresaMunicipal;
  n.OptanteSimplesNacional = snNao;
  n.IncentivadorCultural = snNao;
  n.Status = srNormal;
  n.RpsSubstituido.Numero = "122";
  n.RpsSubstituido.Serie = "A1";
  n.RpsSubstituido.Tipo = trRPS;

  TValores& v = n.Servico.Valores;
  v.ValorServicos = 1000;
  v.ValorDeducoes = 10;
  v.ValorPis = 6.5;
  v.ValorCofins = 30;
  v.ValorInss = 11;
  v.ValorIr = 15;
  v.ValorCsll = 10;
  v.IssRetido = stNormal;
  v.ValorIss = 49.5;
  v.OutrasRetencoes = 1.5;
  v.BaseCalculo = 990;
  v.Aliquota = 5;
  v.ValorLiquidoNfse = 926.49;
  v.DescontoIncondicionado = 2;
  v.DescontoCondicionado = 1;
  n.Servico.ItemListaServico = "01.07";
  n.Servico.CodigoCnae = "6201-5/01";
  n.Servico.CodigoTributacaoMunicipio = "0107";
  n.Servico.Discriminacao = "Manutenção de sistemas;Suporte mensal";
  n.Servico.CodigoMunicipio = "3550308";

  n.Prestador.Cnpj = "11.222.333/0001-81";
  n.Prestador.InscricaoMunicipal = "12345";

  n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
  n.Tomador.IdentificacaoTomador.InscricaoMunicipal = "5566";
  n.Tomador.RazaoSocial = "Maria da Silva";
  n.Tomador.Endereco.Endereco = "Rua das Flores";
  n.Tomador.Endereco.Numero = "100";
  n.Tomador.Endereco.Complemento = "Sala 2";
  n.Tomador.Endereco.Bairro = "Centro";
  n.Tomador.Endereco.CodigoMunicipio = "3550308";
  n.Tomador.Endereco.UF = "SP";
  n.Tomador.Endereco.CEP = "01001-000";
  n.Tomador.Contato.Telefone = "(11) 3333-4444";
  n.Tomador.Contato.Email = "maria@example.com";

  n.IntermediarioServico.RazaoSocial = "Agencia Intermediaria Ltda";
  n.IntermediarioServico.CpfCnpj = "11.444.777/0001-61";
  n.IntermediarioServico.InscricaoMunicipal = "999";
}

// The schema's verdict on an RPS inside a one-RPS ABRASF 1.00 batch: empty when valid, else the
// message. AId names the batch's identifier attribute as the schema spells it.
inline std::string ValidarRpsAbrasf1(const std::string& rps, const char* pasta, const std::string& AId) {
  const std::string envio = std::string("<EnviarLoteRpsEnvio xmlns=\"") + kNsAbrasf1 + "\"><LoteRps " + AId +
                            "=\"L1\"><NumeroLote>1</NumeroLote><Cnpj>11222333000181</Cnpj>"
                            "<InscricaoMunicipal>12345</InscricaoMunicipal><QuantidadeRps>1</QuantidadeRps>"
                            "<ListaRps>" +
                            rps + "</ListaRps></LoteRps></EnviarLoteRpsEnvio>";
  dfe::TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  std::string msg;
  const std::filesystem::path caminho =
      orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / pasta / "nfse.xsd";
  return ssl.Validar(envio, caminho.string(), msg) ? std::string() : (msg.empty() ? "inválido" : msg);
}

// The same for ISSNet's 1.00 batch, whose contents live in its complex-types namespace.
inline std::string ValidarRpsISSNet(const std::string& rps) {
  const std::string tc = "http://www.issnetonline.com.br/webserviceabrasf/vsd/tipos_complexos.xsd";
  const std::string envio =
      "<EnviarLoteRpsEnvio xmlns=\"http://www.issnetonline.com.br/webserviceabrasf/vsd/"
      "servico_enviar_lote_rps_envio.xsd\" xmlns:tc=\"" +
      tc +
      "\"><LoteRps id=\"L1\"><tc:NumeroLote>1</tc:NumeroLote><tc:CpfCnpj><tc:Cnpj>11222333000181</tc:Cnpj>"
      "</tc:CpfCnpj><tc:InscricaoMunicipal>12345</tc:InscricaoMunicipal><tc:QuantidadeRps>1</tc:QuantidadeRps>"
      "<tc:ListaRps xmlns=\"" +
      tc + "\">" + rps + "</tc:ListaRps></LoteRps></EnviarLoteRpsEnvio>";
  dfe::TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  std::string msg;
  const std::filesystem::path caminho = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "ISSNet" /
                                        "v1.00-libxml2" / "servico_enviar_lote_rps_envio.xsd";
  return ssl.Validar(envio, caminho.string(), msg) ? std::string() : (msg.empty() ? "inválido" : msg);
}

inline constexpr const char* kNsAbrasf2 = "http://www.abrasf.org.br/nfse.xsd";

// The verdict of an ABRASF 2.0x schema on an RPS inside a one-RPS batch; `esquema` is the path
// under the provider schemas folder. From 2.04 on the batch names its provider in a group.
inline std::string ValidarRpsAbrasf2(const std::string& rps, const std::string& esquema, const std::string& versao,
                                     const std::string& ns = kNsAbrasf2) {
  const std::string prestador = versao >= "2.04"
                                    ? "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
                                      "<InscricaoMunicipal>12345</InscricaoMunicipal></Prestador>"
                                    : "<CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
                                      "<InscricaoMunicipal>12345</InscricaoMunicipal>";
  const std::string envio = "<EnviarLoteRpsEnvio xmlns=\"" + ns + "\"><LoteRps Id=\"L1\" versao=\"" +
                            versao + "\"><NumeroLote>1</NumeroLote>" + prestador +
                            "<QuantidadeRps>1</QuantidadeRps><ListaRps>" + rps +
                            "</ListaRps></LoteRps></EnviarLoteRpsEnvio>";
  dfe::TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  std::string msg;
  const std::filesystem::path caminho = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / esquema;
  return ssl.Validar(envio, caminho.string(), msg) ? std::string() : (msg.empty() ? "inválido" : msg);
}

// The full note with what the ABRASF 2.0x layout writes besides.
inline void PreencherNotaCompletaAbrasf2(TNFSe& n) {
  PreencherNotaCompleta(n);
  n.Competencia = "01/03/2026";
  n.Servico.ExigibilidadeISS = exiExigivel;
  n.Servico.MunicipioIncidencia = 3550308;
  n.Servico.CodigoPais = 1058;
  n.Tomador.Endereco.CodigoPais = 1058;
}

// The text parses as XML; AEnvolver wraps it first in an element that binds the prefixes the text
// uses without declaring them (as the message that carries it does).
inline std::string XmlMalFormado(const std::string& xml, const std::string& AEnvolver = "") {
  try {
    dfe::TOrvoXmlDocument doc;
    doc.LoadFromXml(AEnvolver.empty() ? xml : "<envio " + AEnvolver + ">" + xml + "</envio>");
    return std::string();
  } catch (const std::exception& e) {
    return e.what();
  }
}

// The verdict of the EL schema on an RPS inside a one-RPS batch (the schema's namespace is put on
// the batch, so the unprefixed RPS lives in it).
inline std::string ValidarRpsEL(const std::string& rps) {
  const std::string envio =
      "<LoteRps xmlns=\"http://www.el.com.br/nfse/xsd/el-nfse.xsd\"><Id>000000000000001</Id>"
      "<NumeroLote>1</NumeroLote><QuantidadeRps>1</QuantidadeRps><IdentificacaoPrestador>"
      "<CpfCnpj>11222333000181</CpfCnpj><IndicacaoCpfCnpj>2</IndicacaoCpfCnpj>"
      "<InscricaoMunicipal>12345</InscricaoMunicipal></IdentificacaoPrestador><ListaRps>" +
      rps + "</ListaRps></LoteRps>";
  dfe::TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  std::string msg;
  const std::filesystem::path caminho =
      orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "EL" / "el-nfse.xsd";
  return ssl.Validar(envio, caminho.string(), msg) ? std::string() : (msg.empty() ? "inválido" : msg);
}

// The verdict of the Equiplano send schema on an RPS inside a one-RPS batch; the batch carries a
// signature of the right shape (the schema requires one; its values are not checked here).
inline std::string ValidarRpsEquiplano(const std::string& rps) {
  const std::string envio =
      "<es:enviarLoteRpsEnvio xmlns:es=\"http://www.equiplano.com.br/esnfs\">"
      "<lote><nrLote>1</nrLote><qtRps>1</qtRps><nrVersaoXml>1</nrVersaoXml><prestador>"
      "<nrCnpj>11222333000181</nrCnpj><nrInscricaoMunicipal>12345</nrInscricaoMunicipal>"
      "<isOptanteSimplesNacional>2</isOptanteSimplesNacional><idEntidade>1</idEntidade></prestador>"
      "<listaRps>" +
      rps +
      "</listaRps></lote><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
      "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
      "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"\">"
      "<Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/></Transforms>"
      "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue>AA==</DigestValue>"
      "</Reference></SignedInfo><SignatureValue>AA==</SignatureValue><KeyInfo><X509Data>"
      "<X509Certificate>AA==</X509Certificate></X509Data></KeyInfo></Signature></es:enviarLoteRpsEnvio>";
  dfe::TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  std::string msg;
  const std::filesystem::path caminho = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" /
                                        "Equiplano" / "esRecepcionarLoteRpsEnvio_v01.xsd";
  return ssl.Validar(envio, caminho.string(), msg) ? std::string() : (msg.empty() ? "inválido" : msg);
}

// The verdict of the GeisWeb send schema on an RPS inside a one-RPS batch. The schema imports the
// signature schema by its web address; the check reads a copy of it that imports the local file.
inline std::string ValidarRpsGeisWeb(const std::string& rps) {
  namespace fs = std::filesystem;
  const fs::path origem = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "GeisWeb";
  const fs::path pasta = fs::temp_directory_path() / ("orvo_geisweb_xsd_" + std::to_string(::getpid()));
  fs::create_directories(pasta);
  fs::copy_file(origem / "xmldsig-core-schema.xsd", pasta / "xmldsig-core-schema.xsd",
                fs::copy_options::overwrite_existing);
  std::ifstream entrada(origem / "envio_lote_rps.xsd", std::ios::binary);
  std::stringstream esquema;
  esquema << entrada.rdbuf();
  std::string texto = esquema.str();
  const std::string remoto = "http://www.geisweb.com.br/xsd/xmldsig-core-schema.xsd";
  if (const size_t pos = texto.find(remoto); pos != std::string::npos) {
    texto.replace(pos, remoto.size(), "xmldsig-core-schema.xsd");
  }
  std::ofstream(pasta / "envio_lote_rps.xsd", std::ios::binary) << texto;

  const std::string envio =
      "<EnviaLoteRps xmlns=\"http://www.geisweb.com.br/xsd/envio_lote_rps.xsd\"><CnpjCpf>11222333000181</CnpjCpf>"
      "<NumeroLote>1</NumeroLote>" +
      rps + "</EnviaLoteRps>";
  dfe::TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  std::string msg;
  const bool valido = ssl.Validar(envio, (pasta / "envio_lote_rps.xsd").string(), msg);
  fs::remove_all(pasta);
  return valido ? std::string() : (msg.empty() ? "inválido" : msg);
}

// The verdict of the stored SMARAPD entry schema on a whole RPS ("tbnfd"): empty when valid.
inline std::string ValidarRpsSmarapd(const std::string& rps) {
  dfe::TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  std::string msg;
  const std::filesystem::path caminho =
      orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "SmarAPD" / "WSEntradaNfd.xsd";
  return ssl.Validar(rps, caminho.string(), msg) ? std::string() : (msg.empty() ? "inválido" : msg);
}

// The verdict of the DSF batch schema on the RPS inside a one-RPS batch: empty when valid.
inline std::string ValidarRpsDSF(const std::string& rps) {
  const std::string envio =
      "<ns1:ReqEnvioLoteRPS xmlns:ns1=\"http://localhost:8080/WsNFe2/lote\"><Cabecalho><CodCidade>7107</CodCidade>"
      "<CPFCNPJRemetente>11222333000181</CPFCNPJRemetente><RazaoSocialRemetente>Prestadora</RazaoSocialRemetente>"
      "<transacao>true</transacao><dtInicio>2024-03-05</dtInicio><dtFim>2024-03-05</dtFim><QtdRPS>1</QtdRPS>"
      "<ValorTotalServicos>1000.00</ValorTotalServicos><ValorTotalDeducoes>50.00</ValorTotalDeducoes>"
      "<Versao>1</Versao><MetodoEnvio>WS</MetodoEnvio></Cabecalho><Lote Id=\"lote:1\">" +
      rps + "</Lote></ns1:ReqEnvioLoteRPS>";
  dfe::TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  std::string msg;
  const std::filesystem::path caminho =
      orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "ISSDSF" / "ReqEnvioLoteRPS.xsd";
  return ssl.Validar(envio, caminho.string(), msg) ? std::string() : (msg.empty() ? "inválido" : msg);
}

// The verdict of São Paulo's (or Blumenau's) batch schema on the RPS inside a one-RPS batch (the batch carries a
// signature of the right shape, which the schema requires; its values are not checked here).
inline std::string ValidarRpsSP(const std::string& rps, TnfseProvedor provedor) {
  const bool blumenau = provedor == proNotaBlu;
  const std::string ns = blumenau ? "http://nfse.blumenau.sc.gov.br" : "http://www.prefeitura.sp.gov.br/nfe";
  const std::string envio =
      "<p:PedidoEnvioLoteRPS xmlns:p=\"" + ns +
      "\"><Cabecalho Versao=\"1\"><CPFCNPJRemetente><CNPJ>11222333000181</CNPJ></CPFCNPJRemetente>"
      "<transacao>true</transacao><dtInicio>2024-03-05</dtInicio><dtFim>2024-03-05</dtFim><QtdRPS>1</QtdRPS>"
      "<ValorTotalServicos>980.40</ValorTotalServicos><ValorTotalDeducoes>0</ValorTotalDeducoes></Cabecalho>" +
      rps +
      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
      "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
      "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"\">"
      "<Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/></Transforms>"
      "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue>AA==</DigestValue>"
      "</Reference></SignedInfo><SignatureValue>AA==</SignatureValue><KeyInfo><X509Data>"
      "<X509Certificate>AA==</X509Certificate></X509Data></KeyInfo></Signature></p:PedidoEnvioLoteRPS>";
  dfe::TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  std::string msg;
  const std::filesystem::path pasta = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers";
  const std::filesystem::path caminho = blumenau ? pasta / "_other" / "BLUMENAU_SC" / "PedidoEnvioLoteRPS_v01.xsd"
                                    : pasta / "ISSSaoPaulo" / "PedidoEnvioLoteRPS_v01.xsd";
  return ssl.Validar(envio, caminho.string(), msg) ? std::string() : (msg.empty() ? "inválido" : msg);
}

// The verdict of an Infisc schema (`esquema`, a file of its folder) on a written note: empty when valid, else the message. The note is a
// global element of the provider's schemas, which have no namespace.
inline std::string ValidarNotaInfisc(const std::string& xml, const char* esquema) {
  dfe::TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  std::string msg;
  const std::filesystem::path caminho =
      orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Infisc" / esquema;
  return ssl.Validar(xml, caminho.string(), msg) ? std::string() : (msg.empty() ? "inválido" : msg);
}

// A file kept beside the tests, without a final line break.
inline std::string LerArquivoDeTeste(const std::string& relativo) {
  std::ifstream arquivo(orvo::testing::SourceDir() / relativo, std::ios::binary);
  std::stringstream conteudo;
  conteudo << arquivo.rdbuf();
  std::string texto = conteudo.str();
  while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r')) texto.pop_back();
  return texto;
}

}  // namespace orvo::nfse_legacy::teste
