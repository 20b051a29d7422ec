// nfse/ini/nfse_ini_test_textos.h — the INI texts of the filled RPS of the INI form tests, line
// ends written as LF here (the tests turn them into CR LF): without and with documentation.
#pragma once

namespace orvo::nfse::teste {

// The filled RPS, comments off: each section with keys followed by one empty line.
inline constexpr const char* kRpsPreenchido = R"INI([IdentificacaoNFSe]
TipoXML=RPS

[IdentificacaoRps]
Numero=123
Serie=A1
DataEmissaoRPS=01/02/2024 08:30:00
Competencia=01/02/2024
verAplic=Caixa-2.1
tpEmit=1
cMotivoEmisTI=
cLocEmi=
SituacaoTrib=tp
Producao=1
Status=1
OutrasInformacoes=Primeira linha;Segunda linha
TipoTributacaoRps=T
TipoRecolhimento=
SeriePrestacao=
IdentificacaoRemessa=
Tipo=1
Vencimento=10/03/2024
DataPagamento=05/03/2024
dhRecebimento=01/02/2024 09:00:00
NaturezaOperacao=2
PercentualCargaTributariaMunicipal=2,5
ValorCargaTributariaMunicipal=1234,5
PercentualCargaTributariaEstadual=0
ValorCargaTributariaEstadual=0
RegRec=
FrmRec=
InformacoesComplementares=Entrega no balcao
Situacao=0
EqptoRecibo=
TipoNota=0
SiglaUF=
EspecieDocumento=0
SerieTalonario=0
FormaPagamento=0
NumeroParcelas=0
id_sis_legado=0
DeducaoMateriais=1

[RpsSubstituido]
Numero=122
Serie=A1
Tipo=1

[Prestador]
TipoPessoa=1
CNPJCPF=12345678000195
InscricaoMunicipal=4567
InscricaoEstadual=
NIF=
cNaoNIF=0
CAEPF=
RazaoSocial=Oficina Boa Vista Ltda
NomeFantasia=
TipoLogradouro=
CodigoMunicipio=4205407
CEP=88010000
CodigoPais=1058
xPais=
xMunicipio=
UF=SC
Logradouro=Rua das Flores
Numero=10
Complemento=
Bairro=Centro Histórico
DDD=
Telefone=
Email=contato@boavista.com.br
xSite=
opSimpNac=3
OptanteSN=1
OptanteMEISimei=2
RegimeApuracaoSN=1
RegimeEspTrib=6
crc=
crc_estado=
IncentivadorCultural=2

[Tomador]
TipoPessoa=2
CNPJCPF=98765432100
InscricaoMunicipal=
InscricaoEstadual=
NIF=
cNaoNIF=0
CAEPF=
DocEstrangeiro=
RazaoSocial=Maria da Silva
NomeFantasia=
EnderecoInformado=1
TipoLogradouro=
CodigoMunicipio=
CEP=
CodigoPais=0
xPais=
xMunicipio=
UF=SC
Logradouro=Av. Beira Mar
Numero=500
Complemento=
Bairro=
TipoBairro=
PontoReferencia=
TipoTelefone=
DDD=
Telefone=48999990000
Email=
AtualizaTomador=1
TomadorExterior=2

[Itens001]
Descricao=Troca de oleo;Filtro incluso
ItemListaServico=14.01
xItemListaServico=
CodServico=
codLCServico=
CodigoCnae=
TipoUnidade=1
Unidade=UN
Quantidade=2
ValorUnitario=75,25
QtdeDiaria=0
ValorTaxaTurismo=0
AliquotaDeducoes=0
ValorDeducoes=0
xJustDeducao=
AliqReducao=0
ValorReducao=0
ValorIss=3,01
Aliquota=2
BaseCalculo=150,5
DescontoIncondicionado=0
DescontoCondicionado=0
AliqISSST=0
ValorISSST=0
ValorBCCSLL=0
AliqRetCSLL=0
RetidoCSLL=1
ValorCSLL=0
ValorBCPIS=0
AliqRetPIS=0
RetidoPIS=1
ValorPIS=0
ValorBCCOFINS=0
AliqRetCOFINS=0
RetidoCOFINS=1
ValorCOFINS=0
ValorBCINSS=0
AliqRetINSS=0
RetidoINSS=1
ValorINSS=0
ValorBCRetIRRF=0
AliqRetIRRF=0
RetidoIRRF=1
ValorIRRF=0
ValorBCCPP=0
AliqRetCPP=0
RetidoCPP=1
ValorCPP=0
ValorRecebido=0
ValorTotal=150,5
Tributavel=1
CodMunPrestacao=4205407
CodigoPais=0
CodigoTributacaoMunicipio=
CodigoNBS=
xNBS=
CodigoInterContr=
ResponsavelRetencao=1
ExigibilidadeISS=1
MunicipioIncidencia=0
xMunicipioIncidencia=
NumeroProcesso=
InfAdicional=
CodigoServicoNacional=
CodigoTributacaoNacional=
TribMunPrestador=1
SituacaoTributaria=0
ValorISSRetido=0
ValorTributavel=0
CodCNO=
TotalAproxTribServ=0
xCodigoTributacaoMunicipio=
IdentifNaoExigibilidade=
TipoLancamento=N
Operacao=A
Tributacao=C
CFPS=
ValorCargaTributaria=0
PercentualCargaTributaria=0
FonteCargaTributaria=
PrestadoEmViasPublicas=0
LocalPrestacao=1
xFormaPagamento=
cClassTrib=
INDOP=
ISSRetido=1
OutrasRetencoes=0
DescricaoOutrasRetencoes=
OutrosDescontos=0
ValorRepasse=0
AliquotaSN=0
ValorLiquidoNfse=0
IrrfIndenizacao=0
RetencoesFederais=0
ValorIPI=0
ValorInicialCobrado=0
ValorFinalCobrado=0

[EnderecoServico001]
EnderecoInformado=1
TipoLogradouro=
Endereco=Rua das Flores
Numero=10
Complemento=
TipoBairro=
Bairro=
CodigoMunicipio=
UF=
CEP=
xMunicipio=
CodigoPais=0
xPais=
PontoReferencia=

[ComercioExterior]
mdPrestacao=0
vincPrest=0
tpMoeda=220
vServMoeda=12,5
mecAFComexP=00
mecAFComexT=00
movTempBens=0
nDI=
nRE=
mdic=0

[ConstrucaoCivil]
TipoIdentificacaoObra=0
CodigoObra=OB-7
Art=
nCei=
nProj=
nMatri=
nNumeroEncapsulamento=
inscImobFisc=
Cib=0
ObrasOpcao=0

[Evento]
xNome=Feira do Livro
dtIni=01/04/2024
dtFim=30/12/1899
idAtvEvt=
AtividadeEventoOpcao=0
CEP=
CodigoMunicipio=
xMunicipio=
UF=
Logradouro=
Numero=
Complemento=
Bairro=

[Quartos001]
CodigoInternoQuarto=12
QtdHospedes=2
CheckIn=01/02/2024 14:00:00
QtdDiarias=3
ValorDiaria=200

[Despesas001]
nItemDesp=1
xDesp=Estacionamento
dDesp=01/02/2024
vDesp=15,75

[Genericos1]
Titulo=Pedido
Descricao=PV-88

[Email1]
emailCC=financeiro@cliente.com.br

[CondicaoPagamento]
QtdParcela=2
Condicao=3
DataVencimento=10/03/2024
InstrucaoPagamento=
CodigoVencimento=0
DataCriacao=01/02/2024

[Parcelas01]
Parcela=1
DataVencimento=10/03/2024
Valor=75,25
Condicao=1

[Parcelas02]
Parcela=2
DataVencimento=10/04/2024
Valor=75,25
Condicao=1

)INI";

// The same RPS documented: the optional sections left out keep their header and comment, the
// lists their index comment.
inline constexpr const char* kRpsPreenchidoDocumentado = R"INI([IdentificacaoNFSe]
; RPS ou DPS = Recibo ou Declaração; NFSE = Nota Fiscal
TipoXML=RPS

[IdentificacaoRps]
Numero=123
Serie=A1
DataEmissaoRPS=01/02/2024 08:30:00
Competencia=01/02/2024
verAplic=Caixa-2.1
tpEmit=1
cMotivoEmisTI=
cLocEmi=
SituacaoTrib=tp
Producao=1
Status=1
OutrasInformacoes=Primeira linha;Segunda linha
TipoTributacaoRps=T
TipoRecolhimento=
SeriePrestacao=
IdentificacaoRemessa=
Tipo=1
Vencimento=10/03/2024
DataPagamento=05/03/2024
dhRecebimento=01/02/2024 09:00:00
NaturezaOperacao=2
PercentualCargaTributariaMunicipal=2,5
ValorCargaTributariaMunicipal=1234,5
PercentualCargaTributariaEstadual=0
ValorCargaTributariaEstadual=0
RegRec=
FrmRec=
InformacoesComplementares=Entrega no balcao
Situacao=0
EqptoRecibo=
TipoNota=0
SiglaUF=
EspecieDocumento=0
SerieTalonario=0
FormaPagamento=0
NumeroParcelas=0
id_sis_legado=0
DeducaoMateriais=1

[NFSeSubstituicao]
; Seção Opcional que contem dados da NFSe Substituição.
[RpsSubstituido]
; Seção Opcional que contem dados do RPS/DPS Substituido.
Numero=122
Serie=A1
Tipo=1

[Prestador]
; 1=PF Nao Identificada; 2=PF; 3=PJ do Municipio; 4=PJ fora Municipio; 5=PJ fora Pais
TipoPessoa=1
CNPJCPF=12345678000195
InscricaoMunicipal=4567
InscricaoEstadual=
NIF=
cNaoNIF=0
CAEPF=
RazaoSocial=Oficina Boa Vista Ltda
NomeFantasia=
TipoLogradouro=
CodigoMunicipio=4205407
CEP=88010000
CodigoPais=1058
xPais=
xMunicipio=
UF=SC
Logradouro=Rua das Flores
Numero=10
Complemento=
Bairro=Centro Histórico
DDD=
Telefone=
Email=contato@boavista.com.br
xSite=
; 1=Nao Optante; 2=OptanteMEI; 3 =Optante MEEPP
opSimpNac=3
OptanteSN=1
OptanteMEISimei=2
RegimeApuracaoSN=1
RegimeEspTrib=6
crc=
crc_estado=
IncentivadorCultural=2

[Tomador]
; Seção Opcional que contem dados do Tomador.
; 1=PF Nao Identificada; 2=PF; 3=PJ do Municipio; 4=PJ fora Municipio; 5=PJ fora Pais
TipoPessoa=2
CNPJCPF=98765432100
InscricaoMunicipal=
InscricaoEstadual=
NIF=
cNaoNIF=0
CAEPF=
DocEstrangeiro=
RazaoSocial=Maria da Silva
NomeFantasia=
EnderecoInformado=1
TipoLogradouro=
CodigoMunicipio=
CEP=
CodigoPais=0
xPais=
xMunicipio=
UF=SC
Logradouro=Av. Beira Mar
Numero=500
Complemento=
Bairro=
TipoBairro=
PontoReferencia=
TipoTelefone=
DDD=
Telefone=48999990000
Email=
AtualizaTomador=1
TomadorExterior=2

[Intermediario]
; Seção Opcional que contem dados do Intermediário.
[Itens001]
; O Indice varia de 001 até 999, deve ser informado com 3 digito(s).
Descricao=Troca de oleo;Filtro incluso
ItemListaServico=14.01
xItemListaServico=
CodServico=
codLCServico=
CodigoCnae=
TipoUnidade=1
Unidade=UN
Quantidade=2
ValorUnitario=75,25
QtdeDiaria=0
ValorTaxaTurismo=0
AliquotaDeducoes=0
ValorDeducoes=0
xJustDeducao=
AliqReducao=0
ValorReducao=0
ValorIss=3,01
Aliquota=2
BaseCalculo=150,5
DescontoIncondicionado=0
DescontoCondicionado=0
AliqISSST=0
ValorISSST=0
ValorBCCSLL=0
AliqRetCSLL=0
RetidoCSLL=1
ValorCSLL=0
ValorBCPIS=0
AliqRetPIS=0
RetidoPIS=1
ValorPIS=0
ValorBCCOFINS=0
AliqRetCOFINS=0
RetidoCOFINS=1
ValorCOFINS=0
ValorBCINSS=0
AliqRetINSS=0
RetidoINSS=1
ValorINSS=0
ValorBCRetIRRF=0
AliqRetIRRF=0
RetidoIRRF=1
ValorIRRF=0
ValorBCCPP=0
AliqRetCPP=0
RetidoCPP=1
ValorCPP=0
ValorRecebido=0
ValorTotal=150,5
Tributavel=1
CodMunPrestacao=4205407
CodigoPais=0
CodigoTributacaoMunicipio=
CodigoNBS=
xNBS=
CodigoInterContr=
ResponsavelRetencao=1
ExigibilidadeISS=1
MunicipioIncidencia=0
xMunicipioIncidencia=
NumeroProcesso=
InfAdicional=
CodigoServicoNacional=
CodigoTributacaoNacional=
TribMunPrestador=1
SituacaoTributaria=0
ValorISSRetido=0
ValorTributavel=0
CodCNO=
TotalAproxTribServ=0
xCodigoTributacaoMunicipio=
IdentifNaoExigibilidade=
TipoLancamento=N
Operacao=A
Tributacao=C
CFPS=
ValorCargaTributaria=0
PercentualCargaTributaria=0
FonteCargaTributaria=
PrestadoEmViasPublicas=0
LocalPrestacao=1
xFormaPagamento=
cClassTrib=
INDOP=
ISSRetido=1
OutrasRetencoes=0
DescricaoOutrasRetencoes=
OutrosDescontos=0
ValorRepasse=0
AliquotaSN=0
ValorLiquidoNfse=0
IrrfIndenizacao=0
RetencoesFederais=0
ValorIPI=0
ValorInicialCobrado=0
ValorFinalCobrado=0

[EnderecoServico001]
; O Indice varia de 001 até 999, deve ser informado com 3 digito(s).
EnderecoInformado=1
TipoLogradouro=
Endereco=Rua das Flores
Numero=10
Complemento=
TipoBairro=
Bairro=
CodigoMunicipio=
UF=
CEP=
xMunicipio=
CodigoPais=0
xPais=
PontoReferencia=

[LocacaoSubLocacao]
; Seção Opcional que contem dados da Locação SubLocação.
[Rodoviaria]
; Seção Opcional que contem dados da Rodoviaria.
[ComercioExterior]
; Seção Opcional que contem dados do Comercio Exterior.
mdPrestacao=0
vincPrest=0
tpMoeda=220
vServMoeda=12,5
mecAFComexP=00
mecAFComexT=00
movTempBens=0
nDI=
nRE=
mdic=0

[ConstrucaoCivil]
; Seção Opcional que contem dados da Construção Civil.
TipoIdentificacaoObra=0
CodigoObra=OB-7
Art=
nCei=
nProj=
nMatri=
nNumeroEncapsulamento=
inscImobFisc=
Cib=0
ObrasOpcao=0

[Evento]
; Seção Opcional que contem dados do Evento.
xNome=Feira do Livro
dtIni=01/04/2024
dtFim=30/12/1899
idAtvEvt=
AtividadeEventoOpcao=0
CEP=
CodigoMunicipio=
xMunicipio=
UF=
Logradouro=
Numero=
Complemento=
Bairro=

[InformacoesComplementares]
; Seção Opcional que contem dados de Informações Complementares.
[gItemPed01]
; O Indice varia de 01 até 99, deve ser informado com 2 digito(s).
[Quartos001]
; O Indice varia de 001 até 999, deve ser informado com 3 digito(s).
; Seção Opcional que contem dados dos Quartos - Provedor iiBrasil
CodigoInternoQuarto=12
QtdHospedes=2
CheckIn=01/02/2024 14:00:00
QtdDiarias=3
ValorDiaria=200

[Despesas001]
; O Indice varia de 001 até 999, deve ser informado com 3 digito(s).
; Seção Opcional que contem dados das Despesas - Provedor Infisc (layout próprio)
nItemDesp=1
xDesp=Estacionamento
dDesp=01/02/2024
vDesp=15,75

[Genericos1]
; O Indice varia de 1 até 9, deve ser informado com 1 digito(s).
; Seção Opcional que contem dados dos Genericos - Provedor IPM (layout próprio)
Titulo=Pedido
Descricao=PV-88

[Email1]
; O Indice varia de 1 até 9, deve ser informado com 1 digito(s).
emailCC=financeiro@cliente.com.br

[Transportadora]
; Seção Opcional que contem dados da Transportadora.
[CondicaoPagamento]
; Seção Opcional que contem dados da Condição de Pagamento.
QtdParcela=2
Condicao=3
DataVencimento=10/03/2024
InstrucaoPagamento=
CodigoVencimento=0
DataCriacao=01/02/2024

[Parcelas01]
; O Indice varia de 01 até 99, deve ser informado com 2 digito(s).
Parcela=1
DataVencimento=10/03/2024
Valor=75,25
Condicao=1

[Parcelas02]
Parcela=2
DataVencimento=10/04/2024
Valor=75,25
Condicao=1

)INI";

}  // namespace orvo::nfse::teste
