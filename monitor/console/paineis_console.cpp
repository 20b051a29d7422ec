// monitor/console/paineis_console.cpp — the panels of the console and their controls.
#include "monitor/console/paineis_console.h"

#include "ecf/nomes_modelos_ecf.h"

namespace orvo::monitor {

using C = TControlesConfiguracao;
using T = TTipoCampo;

const std::vector<std::string> kNomesSSLLib = {"libNone", "libOpenSSL", "libCapicom", "libCapicomIndy", "libWinCrypt", "libCustom"};
const std::vector<std::string> kNomesCryptLib = {"cryNone", "cryOpenSSL", "cryCapicom", "cryWinCrypt", "cryCNGCrypt"};
const std::vector<std::string> kNomesHttpLib = {"httpNone", "httpWinINet", "httpWinHttp", "httpOpenSSL", "httpIndy"};
const std::vector<std::string> kNomesXmlSignLib = {"xsNone", "xsXmlSec", "xsMsXml", "xsMsXmlCapicom", "xsLibXml2"};
// The component's model names; where no model is chosen the console offers to search for one.
const std::vector<std::string> kNomesModeloECF = [] {
  std::vector<std::string> nomes(ecf::kNomesModelosECF.begin(), ecf::kNomesModelosECF.end());
  nomes[ecf::ecfNenhum] = "Procurar";
  return nomes;
}();

namespace {

const std::vector<std::string> kUFs = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                                       "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
constexpr const char* kFiltroPFX = "Arquivos PFX (*.pfx)|*.pfx|Todos os Arquivos (*.*)|*.*";
constexpr const char* kFiltroLogo = "Arquivos JPG (*.jpg)|*.jpg|Arquivos BMP (*.bmp)|*.bmp|Todos os Arquivos (*.*)|*.*";
constexpr const char* kFiltroCSV = "Arquivos CSV|*.CSV|Todos os Arquivos (*.*)|*.*";
constexpr const char* kFiltroTodos = "Todos os Arquivos (*.*)|*.*";
constexpr const char* kFiltroPEM = "Arquivos PEM (*.pem)|*.pem|Todos os Arquivos (*.*)|*.*";
constexpr const char* kFiltroINI = "Arquivos INI (*.ini)|*.ini|Todos os Arquivos (*.*)|*.*";
constexpr const char* kFiltroModulo = "Módulos PKCS#11 (*.so)|*.so|Todos os Arquivos (*.*)|*.*";

std::vector<TPainelConsole> MontarPaineis() {
  std::vector<TPainelConsole> p;
  p.push_back({"pComandos", "Linhas de Comando", {}});
  p.push_back({"pConfig", "Modos de Comando", {
      {"Método de Monitoramento", {
          {"modo", "Modo", T::Modo, &C::rbTXT, {"Arquivo TXT", "TCP/IP"}},
          {"edEntTXT", "Arquivo de Entrada", T::Texto, &C::edEntTXT},
          {"edSaiTXT", "Arquivo de Saída", T::Texto, &C::edSaiTXT},
          {"cbMonitorarPasta", "Monitorar Pasta", T::Marca, &C::cbMonitorarPasta},
          {"edPortaTCP", "Porta TCP", T::Digitos, &C::edPortaTCP},
          {"sedConexoesTCP", "Conexões Simultâneas", T::Inteiro, &C::sedConexoesTCP},
          {"sedIntervalo", "Intervalo (ms)", T::Inteiro, &C::sedIntervalo},
          {"cbModoXML", "Receber e Enviar Respostas em XML", T::Marca, &C::cbModoXML},
          {"cbModoEmissao", "Ignorar a forma de emissão do comando", T::Marca, &C::cbModoEmissao},
          {"cbUmaInstancia", "Permite executar apenas um DFe", T::Marca, &C::cbUmaInstancia}}},
      {"Log", {
          {"cbLog", "Log de Comandos Enviado e Recebidos", T::Marca, &C::cbLog},
          {"edLogArq", "Arquivo de Log", T::Texto, &C::edLogArq},
          {"sedLogLinhas", "Linhas do Log", T::Inteiro, &C::sedLogLinhas},
          {"cbLogComp", "Log de Mensagens do DFe", T::Marca, &C::cbLogComp},
          {"edLogComp", "Arquivo de Log do DFe", T::Texto, &C::edLogComp},
          {"sedLogLinhasComp", "Linhas do Log do DFe", T::Inteiro, &C::sedLogLinhasComp}}},
      {"Senha", {
          {"cbSenha", "Proteger Configuraçoes", T::Marca, &C::cbSenha},
          {"edSenha", "Senha", T::Senha, &C::edSenha}}}}});
  p.push_back({"pWebservices", "Configurar Web Services", {
      {"Geral", {
          {"rgFormaEmissao", "Forma de Emissão", T::Indice, &C::rgFormaEmissao,
           {"Normal", "Contingência", "SCAN", "DPEC", "FSDA", "SVC-AN", "SVC-RS", "SVC-SP", "OffLine"}},
          {"ckSalvar", "Salvar Arquivos Enviados/Recebidos p/WebServices", T::Marca, &C::ckSalvar},
          {"edtPathLogs", "Pasta dos Arquivos Enviados/Recebidos", T::Pasta, &C::edtPathLogs}}},
      {"WebService", {
          {"cbUF", "UF", T::Escolha, &C::cbUF, kUFs},
          {"rgTipoAmb", "Ambiente", T::Indice, &C::rgTipoAmb, {"Produção", "Homologação"}},
          {"cbVersaoWS", "Versão", T::Escolha, &C::cbVersaoWS, {"2.00", "3.00", "3.10", "4.00"}},
          {"cbxAjustarAut", "Ajustar Automaticamente prop. \"Aguardar\"", T::Marca, &C::cbxAjustarAut},
          {"edtAguardar", "Aguardar quantos segundos para primeira consulta de retorno de envio", T::Digitos, &C::edtAguardar},
          {"edtTentativas", "Tentativas", T::Digitos, &C::edtTentativas},
          {"edtIntervalo", "Intervalo", T::Digitos, &C::edtIntervalo},
          {"edtTimeoutWS", "Tempo limite de cada resposta (milissegundos)", T::Numero, &C::edtTimeoutWS},
          {"ckbDescReforma", "Usar valores de ICMS/PIS/COFINS para calc. da base do IBS/CBS?", T::Marca, &C::ckbDescReforma},
          {"edtIniServicos", "Arquivo da lista de serviços (vazio: a lista embutida)", T::Arquivo, &C::edtIniServicos, {}, kFiltroINI},
          {"edtArquivoCA", "Arquivo das autoridades certificadoras dos serviços", T::Arquivo, &C::edtArquivoCA, {}, kFiltroPEM},
          {"ckbVerificarServidor", "Verificar o certificado do servidor", T::Marca, &C::ckbVerificarServidor}}},
      {"Proxy", {
          {"edtProxyHost", "Host", T::Texto, &C::edtProxyHost},
          {"edtProxyPorta", "Porta", T::Texto, &C::edtProxyPorta},
          {"edtProxyUser", "Usuário", T::Texto, &C::edtProxyUser},
          {"edtProxySenha", "Senha", T::Senha, &C::edtProxySenha}}},
      {"NFC-e", {
          {"edtIdToken", "CSC", T::Texto, &C::edtIdToken},
          {"edtToken", "Token", T::Senha, &C::edtToken},
          {"edtNCMPadrao", "NCM Padrão:", T::Texto, &C::edtNCMPadrao},
          {"edtUNPadrao", "UN Padrão:", T::Texto, &C::edtUNPadrao},
          {"cbxForcarAjuste", "Auto ajustar os valores de base e valor do ICMS", T::Marca, &C::cbxForcarAjuste}}},
      {"Contador e responsável técnico", {
          {"ckbEnviarCNPJContador", "Enviar CNPJ do contador na NFe", T::Marca, &C::ckbEnviarCNPJContador},
          {"edtContabilista", "CNPJ/CPF ou ID do Contabilista", T::Texto, &C::edtContabilista},
          {"edtVerProc", "Versão do aplicativo (verProc)", T::Texto, &C::edtVerProc},
          {"edtRespTecCNPJ", "CNPJ do Responsável Técnico", T::Texto, &C::edtRespTecCNPJ},
          {"edtRespTecContato", "Contato", T::Texto, &C::edtRespTecContato},
          {"edtRespTecEmail", "Email", T::Texto, &C::edtRespTecEmail},
          {"edtRespTecFone", "Fone", T::Texto, &C::edtRespTecFone},
          {"edtCNPJBeneficio", "CNPJ do emitente do benefício fiscal (CST 51)", T::Texto, &C::edtCNPJBeneficio}}},
      {"NFS-e", {
          {"cbCidades", "Cidade", T::Texto, &C::cbCidades},
          {"edtEmitUF", "UF", T::Texto, &C::edtEmitUF},
          {"edtCodCidade", "Código da Cidade", T::Texto, &C::edtCodCidade},
          {"ckSalvarNfse", "Salvar Arquivos de Envio e Resposta", T::Marca, &C::ckSalvarNfse},
          {"UsarPadraoNac", "Usar Componente Novo?", T::Marca, &C::UsarPadraoNac},
          {"ckbReformaNFSe", "Enviar Campos da Reforma?", T::Marca, &C::ckbReformaNFSe},
          {"ckbRetComp", "Retonar caminho completo?", T::Marca, &C::ckbRetComp},
          {"edtPathLogsNfse", "Pasta dos Logs", T::Pasta, &C::edtPathLogsNfse},
          {"edtSchemas", "Schemas do Provedor:", T::Pasta, &C::edtSchemas},
          {"rdoAmbiente", "Ambiente", T::Indice, &C::rdoAmbiente, {"Produção", "Homologação"}},
          {"MetodoEnvio", "Método de Envio", T::Indice, &C::MetodoEnvio, {"Sincrono", "Assincrono"}},
          {"edtNFSeTimeOut", "Esperar (segundos)", T::Numero, &C::edtNFSeTimeOut},
          {"edtPrefeiLogo", "Logo Marca da Prefeitura", T::Arquivo, &C::edtPrefeiLogo, {}, kFiltroLogo},
          {"edtIniCfg", "Local arquivos INI cidades de configuração", T::Pasta, &C::edtIniCfg},
          {"edtIniProv", "Local arquivos INI provedores de configuração", T::Pasta, &C::edtIniProv},
          {"edtPrestLogo", "Logo Marca do Prestador de Serviços", T::Arquivo, &C::edtPrestLogo, {}, kFiltroLogo},
          {"edtPrefeitura", "Prefeitura", T::Texto, &C::edtPrefeitura},
          {"edtNFSeWSUsuario", "Usuário do WebService", T::Texto, &C::edtNFSeWSUsuario},
          {"edtNFSeWSSenha", "Senha do WebService", T::Senha, &C::edtNFSeWSSenha},
          {"edtNFSeWSChaveAcesso", "Chave de Acesso", T::Senha, &C::edtNFSeWSChaveAcesso},
          {"edtNFSeWSChaveAutoriz", "Chave de Autorização", T::Senha, &C::edtNFSeWSChaveAutoriz},
          {"edtNFSeWSFraseSecr", "Frase Secreta", T::Senha, &C::edtNFSeWSFraseSecr},
          {"edtNFSeCNPJPrefeitura", "CNPJ da Prefeitura", T::Texto, &C::edtNFSeCNPJPrefeitura}}},
      {"NFP - Agendador/Logs", {
          {"edtContabilNome", "Nome do Escritório", T::Texto, &C::edtContabilNome},
          {"edtContabilResp", "Pessoa Responsável", T::Texto, &C::edtContabilResp},
          {"edtContabilMail1", "Email (1) ", T::Texto, &C::edtContabilMail1},
          {"edtContabilMail2", "Email (2) ", T::Texto, &C::edtContabilMail2},
          {"edtEmpresaCnpj", "CNPJ da Empresa", T::Texto, &C::edtEmpresaCnpj},
          {"edtEmpresaRazao", "Razão Social", T::Texto, &C::edtEmpresaRazao},
          {"edtEmpresFant", "Nome Fantasia", T::Texto, &C::edtEmpresFant},
          {"edtIdentificador", "Identificador do Envio", T::Texto, &C::edtIdentificador},
          {"cbfDiaNfp", "Enviar a partir do dia", T::Escolha, &C::cbfDiaNfp,
           {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"}},
          {"ckbEnviarNFP", "Habilitar envio automático", T::Marca, &C::ckbEnviarNFP}}}},
      {"tsNFSe", "tsNFP"}});
  p.push_back({"pCertificados", "Certificados", {
      {"Certificado", {
          {"cbSSLLib", "SSLLib", T::Indice, &C::cbSSLLib, kNomesSSLLib},
          {"cbCryptLib", "CryptLib", T::Indice, &C::cbCryptLib, kNomesCryptLib},
          {"cbHttpLib", "HttpLib", T::Indice, &C::cbHttpLib, kNomesHttpLib},
          {"cbXmlSignLib", "XmlSignLib", T::Indice, &C::cbXmlSignLib, kNomesXmlSignLib},
          {"edtCaminho", "Arquivo PFX", T::Arquivo, &C::edtCaminho, {}, kFiltroPFX},
          {"edtSenha", "Senha", T::Senha, &C::edtSenha},
          {"edtNumSerie", "Número de Série", T::Texto, &C::edtNumSerie},
          {"edtPastaCertificados", "Pasta dos Certificados", T::Pasta, &C::edtPastaCertificados},
          {"edtModuloPKCS11", "Módulo PKCS#11 (token)", T::Arquivo, &C::edtModuloPKCS11, {}, kFiltroModulo}}}}});
  p.push_back({"pSATECF", "S@T / ECF", {
      {"S@T", {
          {"edNomeDLL", "Nome DLL:", T::Texto, &C::edNomeDLL},
          {"TipoDllSat", "Tipo DLL S@T", T::Indice, &C::TipoDllSat, {"stdcall", "cdecl"}},
          {"edtCodigoAtivacao", "Código de Ativação", T::Senha, &C::edtCodigoAtivacao},
          {"seNumeroCaixa", "Num.Caixa", T::Numero, &C::seNumeroCaixa},
          {"cbxAmbiente", "Ambiente", T::Indice, &C::cbxAmbiente, {"Homologacao", "Producao"}},
          {"sfeVersaoEnt", "Versão:", T::Texto, &C::sfeVersaoEnt},
          {"sePagCod", "Pág.Código:", T::Numero, &C::sePagCod},
          {"edtSwHAssinatura", "Assinatura Sw.House (344 caracteres)", T::Texto, &C::edtSwHAssinatura},
          {"edtCnpjSw", "CNPJ Software House", T::Texto, &C::edtCnpjSw},
          {"ckTef", "Habilitar TEF?", T::Marca, &C::ckTef},
          {"ckTefSeparado", "Comprovante do TEF separado do SAT?", T::Marca, &C::ckTefSeparado},
          {"ckbArredondar", "Arredondar os valores", T::Marca, &C::ckbArredondar},
          {"ckEmulador", "Utilizar Emulador SEFAZ", T::Marca, &C::ckEmulador},
          {"edtPathSAT", "Pasta dos CF-e", T::Pasta, &C::edtPathSAT}}},
      {"ECF", {
          {"cbxModelo", "Modelo", T::Indice, &C::cbxModelo, kNomesModeloECF},
          {"cbxPorta", "Porta", T::Indice, &C::cbxPorta, {}, "", "portas"},
          {"seTimeOut", "TimeOut", T::Numero, &C::seTimeOut}}},
      {"Bematech: biblioteca dos arquivos da memória fiscal", {
          {"edtArquivoBemafi32", "Arquivo da biblioteca", T::Texto, &C::edtArquivoBemafi32},
          {"edtChaveK1", "Chave K1", T::Senha, &C::edtChaveK1},
          {"edtChaveK2", "Chave K2", T::Senha, &C::edtChaveK2},
          {"edtEcfRazaoSocial", "Razão Social", T::Texto, &C::edtEcfRazaoSocial},
          {"edtEcfEndereco", "Endereço", T::Texto, &C::edtEcfEndereco},
          {"edtEcfNumero", "Número", T::Texto, &C::edtEcfNumero},
          {"edtEcfComplemento", "Complemento", T::Texto, &C::edtEcfComplemento},
          {"edtEcfBairro", "Bairro", T::Texto, &C::edtEcfBairro},
          {"edtEcfCidade", "Cidade", T::Texto, &C::edtEcfCidade},
          {"edtEcfCEP", "CEP", T::Texto, &C::edtEcfCEP},
          {"edtEcfTelefone", "Telefone", T::Texto, &C::edtEcfTelefone},
          {"edtEcfFax", "Fax", T::Texto, &C::edtEcfFax},
          {"edtEcfContato", "Contato", T::Texto, &C::edtEcfContato},
          {"edtEcfCodigoMunicipio", "Código IBGE do Município", T::Numero, &C::edtEcfCodigoMunicipio}}}}});
  p.push_back({"pImpressos", "Configurar Impressos", {
      {"Impressoras (p/impressão direta)", {
          {"cbxImpressora", "Impressora Padrão S@T / Comprovantes", T::Escolha, &C::cbxImpressora, {}, "", "impressoras"},
          {"cbxImpressora2", "Impressora Padrão para DANFe/DANFSe", T::Escolha, &C::cbxImpressora2, {}, "", "impressoras"},
          {"cbfImpressoraETQ", "Impressora Etiquetas", T::Texto, &C::cbfImpressoraETQ},
          {"edtPortaGaveta", "Porta para Gaveta", T::Texto, &C::edtPortaGaveta},
          {"edtPortaBalanca", "Porta Balança", T::Texto, &C::edtPortaBalanca},
          {"cmbModeloImp", "Modelo do Impresso 40 Col.", T::Escolha, &C::cmbModeloImp, {"<Padrão>", "Simplificado", "Resumido"}},
          {"ckbReceb20Col", "Comprovante de Recebimento em 20 Col.?", T::Marca, &C::ckbReceb20Col}}},
      {"Logos e comprovantes", {
          {"rgTipoDanfe", "DANFe/DACTe/DAMDFe", T::Indice, &C::rgTipoDanfe, {"Retrato", "Paisagem"}},
          {"edtLogoMarca", "Logo Marca NF-e", T::Arquivo, &C::edtLogoMarca, {}, kFiltroLogo},
          {"edtLogoCpe", "Logo Marca S@T / Comprovantes]", T::Arquivo, &C::edtLogoCpe, {}, kFiltroLogo},
          {"edtLogoCpeCarne", "Logo Marca S@T / Carnê]", T::Arquivo, &C::edtLogoCpeCarne, {}, kFiltroLogo},
          {"edtIBPT", "Tabela IBPT (Arquivo CSV)", T::Arquivo, &C::edtIBPT, {}, kFiltroCSV},
          {"ckbEmpCpe", "Emite dados da empresa nos comprovantes", T::Marca, &C::ckbEmpCpe},
          {"ckbLogoCpe", "Emite logo Venda/Contrato", T::Marca, &C::ckbLogoCpe},
          {"ckbLogoCpeCarne", "Emitir logo Carnê", T::Marca, &C::ckbLogoCpeCarne},
          {"ckbNaoJuros", "Não imprimir juros e multa no carnê", T::Marca, &C::ckbNaoJuros},
          {"ckbLogoCpeTroca", "Emitir logo Vale Troca", T::Marca, &C::ckbLogoCpeTroca},
          {"cbMaiorEsp", "Maior espaço no impresso?", T::Marca, &C::cbMaiorEsp},
          {"ckbLayoutVd", "Layout Antigo no Impresso de Vendas?", T::Marca, &C::ckbLayoutVd},
          {"ckbLogoCpeRecibo", "Emitir logo Recebimento", T::Marca, &C::ckbLogoCpeRecibo},
          {"ckbLogoCpeCond", "Emitir logo Condicional", T::Marca, &C::ckbLogoCpeCond}}},
      {"DANFE", {
          {"rgModeloDanfe", "Modelo", T::Indice, &C::rgModeloDanfe, {"Normal", "PDF"}},
          {"edtSiteEmpresa", "Site", T::Texto, &C::edtSiteEmpresa},
          {"edtEmailEmpresa", "Email", T::Texto, &C::edtEmailEmpresa},
          {"edtFaxEmpresa", "Fax", T::Texto, &C::edtFaxEmpresa},
          {"cbxImpDescPorc", "Imprimir desconto em porcentagem", T::Marca, &C::cbxImpDescPorc},
          {"cbxMostrarPreview", "Mostrar Preview", T::Marca, &C::cbxMostrarPreview},
          {"edtNumCopia", "Núm. Cópias", T::Digitos, &C::edtNumCopia},
          {"edtNumCopia2", "Núm. Cópias (DANFe/DANFSe)", T::Digitos, &C::edtNumCopia2},
          {"edtProdPag", "Produtos por Página", T::Digitos, &C::edtProdPag},
          {"edtEspBorda", "Espessura Borda", T::Digitos, &C::edtEspBorda},
          {"edtFonteRazao", "Fonte Razão Social", T::Digitos, &C::edtFonteRazao},
          {"edtFonteCampos", "Fonte Demais Campos", T::Digitos, &C::edtFonteCampos},
          {"edtMargemInf", "Inferior", T::Margem, &C::edtMargemInf},
          {"edtMargemSup", "Superior", T::Margem, &C::edtMargemSup},
          {"edtMargemDir", "Direita", T::Margem, &C::edtMargemDir},
          {"edtMargemEsq", "Esquerda", T::Margem, &C::edtMargemEsq},
          {"rgCasasDecimaisQtd", "Decimais Quantidade", T::Indice, &C::rgCasasDecimaisQtd, {"2", "3", "4"}},
          {"spedtDecimaisVUnit", "Decimais Valor Unitário", T::Inteiro, &C::spedtDecimaisVUnit},
          {"cbxExibeResumo", "Exibir Resumo", T::Marca, &C::cbxExibeResumo},
          {"cbxImprimirTributos", "Imprimir Tributos por Item", T::Marca, &C::cbxImprimirTributos},
          {"cbxImpValLiq", "Imprimir Valor Líquido", T::Marca, &C::cbxImpValLiq},
          {"cbxFormCont", "Não mostrar parcelas", T::Marca, &C::cbxFormCont},
          {"cbxMostraStatus", "Mostrar Status", T::Marca, &C::cbxMostraStatus},
          {"cbxExpandirLogo", "Expandir Logo", T::Marca, &C::cbxExpandirLogo},
          {"cbxListarPrazo", "Listar Prazo", T::Marca, &C::cbxListarPrazo},
          {"cbxTextFormas", "Listar Formas de Pagamento", T::Marca, &C::cbxTextFormas},
          {"rgTipoFonte", "Fonte", T::Indice, &C::rgTipoFonte, {"Times", "Courier"}},
          {"rgLocalCanhoto", "Local do Canhoto", T::Indice, &C::rgLocalCanhoto, {"Cabeçalho", "Rodapé"}}}},
      {"NFC-e", {
          {"rgModeloDANFeNFCE", "Modelo", T::Indice, &C::rgModeloDANFeNFCE, {"Fortes", "ESC-POS"}},
          {"rgModoImpressaoEvento", "Impressão de Eventos", T::Indice, &C::rgModoImpressaoEvento, {"A4", "Bobina"}},
          {"cbVelocidadeESCPOS", "Velocidade", T::Escolha, &C::cbVelocidadeESCPOS, {"9600", "19200", "38400", "57600", "115200"}},
          {"sedLinhasEntreCupom", "Linhas entre Cupons", T::Inteiro, &C::sedLinhasEntreCupom},
          {"cbxImprimirItem1LinhaESCPOS", "Imprimir Item em 1 Linha", T::Marca, &C::cbxImprimirItem1LinhaESCPOS},
          {"cbxImprimirDescAcresItemESCPOS", "Imprimir Desconto/Acréscimo por Item", T::Marca, &C::cbxImprimirDescAcresItemESCPOS}}}}});
  p.push_back({"pEmail", "Configurar E-mail", {
      {"E-mail", {
          {"edtSmtpHost", "Servidor SMTP", T::Texto, &C::edtSmtpHost},
          {"edtSmtpPort", "Porta", T::Digitos, &C::edtSmtpPort},
          {"edtSmtpUser", "Usuário", T::Texto, &C::edtSmtpUser},
          {"edtSmtpPass", "Senha", T::Senha, &C::edtSmtpPass},
          {"edtEmailAssunto", "Assunto do email enviado", T::Texto, &C::edtEmailAssunto},
          {"cbEmailSSL", "Email SSL - Conexão Segura", T::Marca, &C::cbEmailSSL},
          {"cbEmailTLS", "Email TLS - Conexão Segura", T::Marca, &C::cbEmailTLS},
          {"ckbEmailFiscal", "Usar E-Mail Fiscal Vestrel?", T::Marca, &C::ckbEmailFiscal},
          {"rgEmailTipoEnvio", "Tipo de Envio", T::Indice, &C::rgEmailTipoEnvio, {"Synapse", "Indy"}},
          {"edtEmailCopia1", "Email para envio com Copia", T::Texto, &C::edtEmailCopia1},
          {"edtEmailCopia2", "Email para envio com Copia Oculta", T::Texto, &C::edtEmailCopia2},
          {"edtEmailArquivar", "Email para Arquivamento (Vestrel)", T::Texto, &C::edtEmailArquivar},
          {"mmEmailMsg", "Mensagem do Email", T::Linhas, &C::mmEmailMsg}}}}});
  p.push_back({"pCaminhos", "Pastas para XMLs", {
      {"Pastas", {
          {"cbxSalvarArqs", "Salvar Arquivos em Pastas Separadas", T::Marca, &C::cbxSalvarArqs},
          {"cbxPastaMensal", "Criar Pastas Mensalmente", T::Marca, &C::cbxPastaMensal},
          {"cbxAdicionaLiteral", "Adicionar Literal no nome das pastas", T::Marca, &C::cbxAdicionaLiteral},
          {"cbxEmissaoPathNFe", "Salvar NFe pelo campo Data de Emissão", T::Marca, &C::cbxEmissaoPathNFe},
          {"cbxSalvaCCeCancelamentoPathEvento", "Salvar Arqs Canc./CCe na pasta Eventos", T::Marca,
           &C::cbxSalvaCCeCancelamentoPathEvento},
          {"cbxSepararPorCNPJ", "Separar Arqs pelo CNPJ do Certificado", T::Marca, &C::cbxSepararPorCNPJ},
          {"cbxSepararporModelo", "Separar Arqs pelo Modelo(NFe/NFCe)", T::Marca, &C::cbxSepararporModelo},
          {"cbxSalvarNFesProcessadas", "Salvar apenas NFes processadas na pasta da NFe", T::Marca,
           &C::cbxSalvarNFesProcessadas},
          {"cbxSatMesaAno", "Salvar CF-e por Mês e Ano", T::Marca, &C::cbxSatMesaAno},
          {"edtPathNFe", "NF-e", T::Pasta, &C::edtPathNFe},
          {"edtPathCan", "Cancelamentos", T::Pasta, &C::edtPathCan},
          {"edtPathInu", "Inutilizações", T::Pasta, &C::edtPathInu},
          {"edtPathDPEC", "DPEC", T::Pasta, &C::edtPathDPEC},
          {"edtPathCCe", "CC-e", T::Pasta, &C::edtPathCCe},
          {"edtPathEvento", "Eventos", T::Pasta, &C::edtPathEvento},
          {"edtPathPDF", "PDF", T::Pasta, &C::edtPathPDF}}}}});
  return p;
}

}  // namespace

const std::vector<TPainelConsole>& PaineisConsole() {
  static const std::vector<TPainelConsole> paineis = MontarPaineis();
  return paineis;
}

const TPainelConsole* PainelConsole(const std::string& id) {
  for (const auto& p : PaineisConsole())
    if (p.Id == id) return &p;
  return nullptr;
}

}  // namespace orvo::monitor
